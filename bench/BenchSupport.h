#pragma once

#include <QString>
#include <functional>

// Small timing support shared by the benchmarks: each compares our code with a
// bare baseline in the same run and prints the ratio.
namespace bench {

// The best of `repetitions` wall-clock runs, in seconds.
double bestOf(int repetitions, const std::function<void()>& run);

// A copy of the template database at `file` holding `rows` readings spread over the years.
void makeTrackingDatabase(const QString& file, int rows);

// Peak resident memory of this process so far, in bytes.
long long peakResidentBytes();

void printRow(const QString& what, double seconds, double baseline, double target);

}  // namespace bench
