#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace bench {

// Our side against a baseline, measured in rounds of one run of each, each run a process of
// its own: the baseline goes first in even rounds and ours in odd ones, so that neither
// always meets the machine first. The ratio is taken pair by pair, since the two runs of a
// round meet the same load of the machine, which changes from round to round; the median of
// the ratios is the figure, and their least and most its spread.
class PairedRuns {
public:
    static bool oursFirst(int round) { return round % 2 == 1; }

    void add(double ours, double baseline);
    const std::vector<double>& ours() const { return ours_; }
    const std::vector<double>& baseline() const { return baseline_; }
    const std::vector<double>& ratios() const { return ratios_; }
    double medianRatio() const;
    // "1.05 (0.98–1.12) x": the median of the ratios and their spread.
    QString ratioText() const;

private:
    std::vector<double> ours_, baseline_, ratios_;
};

// One round: the two sides, each a call that runs one process, in the order the round gives.
void runPairInTurn(int round, const std::function<void()>& ours, const std::function<void()>& baseline);

// `rounds` rounds of the two sides, each a call that runs one process and answers its measure;
// `afterPair` (if any) checks each pair's work and clears it away.
PairedRuns runInTurns(int rounds, const std::function<double()>& ours, const std::function<double()>& baseline,
                      const std::function<void()>& afterPair = {});

// The median of the ratios as a target; beside it their spread and `sides`, what the two sides took.
void printRatioTarget(const QString& what, int readings, const PairedRuns& runs, double bound, const QString& sides);

}  // namespace bench
