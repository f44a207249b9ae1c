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
// The median of several runs and their range: "53.5 (50.1-60.2)".
QString medianAndRange(const std::vector<double>& values, int decimals = 1);

// Processor time this process has used so far, all its threads, in milliseconds: unlike the
// wall clock, it hardly moves with what else the machine runs.
double processCpuMs();

// Peak resident memory of this process so far (VmHWM), in bytes.
long long peakResidentBytes();
// Resident memory of this process now (VmRSS), in bytes.
long long residentBytes();

// "1,000,000"
QString readingsText(int readings);

// One target, measured, with what stands beside it (its idle loop, its baseline):
// "target | <what> | <readings> | <value> | <beside> | <= <bound> | PASS|MISS".
// `scripts/bench.sh` gathers these lines into its closing table.
void printTarget(const QString& what, int readings, double value, double bound, const QString& unit,
                 const QString& beside = {});

// A plain figure beside the targets.
void printFigure(const QString& what, const QString& text);

}  // namespace bench
