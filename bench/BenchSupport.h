#pragma once

#include <QString>
#include <functional>
#include <vector>

// Small timing support shared by the benchmarks: each compares our code with a
// bare baseline measured in the same run, and reports medians of several runs.
namespace bench {

// Wall-clock seconds of one run.
double secondsOf(const std::function<void()>& run);
double median(std::vector<double> values);

// Peak resident memory of this process so far (VmHWM), in bytes.
long long peakResidentBytes();

// "1,000,000"
QString readingsText(int readings);

// One target of the issue, measured: "target  <what> at <readings>: <value> (bound) PASS|MISS".
// `scripts/bench.sh` gathers these lines into its closing table.
void printTarget(const QString& what, int readings, double value, double bound, const QString& unit);

// A plain figure beside the targets.
void printFigure(const QString& what, const QString& text);

}  // namespace bench
