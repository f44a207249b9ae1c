/*
 * Collects paired measures of two sides with a ratio for each pair, runs the two sides in rounds
 * whose order alternates, and prints the median ratio as a target. runInTurns calls runPairInTurn
 * once per round, passes the pair to add, then calls afterPair; printRatioTarget reads the
 * collected ratios.
 */
#include "bench/PairedRuns.h"

#include "bench/BenchSupport.h"

#include <algorithm>

namespace bench {

void PairedRuns::add(double ours, double baseline) {
    ours_.push_back(ours);
    baseline_.push_back(baseline);
    // A ratio above 1 means ours measured more than the baseline in that round: 105 against 100
    // gives 1.05.
    ratios_.push_back(ours / baseline);
}

double PairedRuns::medianRatio() const { return median(ratios_); }

QString PairedRuns::ratioText() const { return medianAndRange(ratios_, 2) + QStringLiteral(" x"); }

void runPairInTurn(int round, const std::function<void()>& ours, const std::function<void()>& baseline) {
    // Round 0 runs the baseline first, round 1 ours first, and so on alternately.
    if (PairedRuns::oursFirst(round)) {
        ours();
        baseline();
    } else {
        baseline();
        ours();
    }
}

PairedRuns runInTurns(int rounds, const std::function<double()>& ours, const std::function<double()>& baseline,
                      const std::function<void()>& afterPair) {
    PairedRuns runs;
    for (int round = 0; round < rounds; ++round) {
        double o, b;
        // Both lambdas always run inside this call, so o and b are set before add reads them.
        runPairInTurn(round, [&] { o = ours(); }, [&] { b = baseline(); });
        runs.add(o, b);
        if (afterPair) afterPair();
    }
    return runs;
}

void printRatioTarget(const QString& what, int readings, const PairedRuns& runs, double bound, const QString& sides) {
    const auto [least, most] = std::minmax_element(runs.ratios().begin(), runs.ratios().end());
    printTarget(what, readings, runs.medianRatio(), bound, QStringLiteral("x"),
                QString::asprintf("pairs %.2f–%.2f, %s", *least, *most, qPrintable(sides)));
}

}  // namespace bench
