#pragma once

#include <QString>

// Data files of readings for the benchmarks, made the way a long exercise log
// looks: readings minutes apart, amounts that vary with the kind of
// measurement (tens of thousands of distinct values, whole numbers or at most two
// decimals, as people write them), comments now and then. Each size
// is generated once and kept under the build folder; `scripts/bench.sh` starts
// each run with none kept.
namespace bench {

// The kept data file holding `rows` readings (made when missing). Open it read-only, or copy it.
QString trackingDatabase(int rows);

// A fresh copy of it at `file`, for a run that writes.
void copyTrackingDatabase(int rows, const QString& file);

}  // namespace bench
