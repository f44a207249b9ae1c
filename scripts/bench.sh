#!/usr/bin/env bash
# Builds Vantrel in release mode and runs every benchmark on data generated
# once for this run (kept in build/bench-data while it lasts). Each benchmark
# measures against a baseline of the same run and reports medians of several
# runs; the closing table gathers every target with PASS or MISS.
#
# build/bench.log keeps everything the benchmarks printed; build/bench-figures.md
# holds the same as the "Figures" section of docs/performance.md is written:
# replace that section with it to refresh the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
CMAKE_BUILD_TYPE=Release scripts/build.sh
export QT_QPA_PLATFORM=offscreen
rm -rf build/bench-data
log=build/bench.log
figures=build/bench-figures.md
started="$(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$log"
benches=(bench_list_fill bench_search_typing bench_window_start bench_rowset_read bench_report_pdf
         bench_workbook_export bench_report_work bench_backup bench_long_comment)
for bench in "${benches[@]}"; do
  echo "== $bench" | tee -a "$log"
  "build/bin/$bench" | tee -a "$log"
done

# Wall-clock times vary on a shared machine; instructions do not. Each read is a
# function of its own in the row-set benchmark, counted with what it calls.
echo "== instructions of the row-set read (callgrind, 30,000 readings)" | tee -a "$log"
callgrind_out=build/bench-rowset.callgrind
valgrind --tool=callgrind --callgrind-out-file="$callgrind_out" build/bin/bench_rowset_read 30000 >/dev/null 2>&1
callgrind_annotate --inclusive=yes "$callgrind_out" | awk '
  /::(bareInlineRead|bareReturnedRead|rowSetRead)\(.*\[/ {
    count = $1; gsub(",", "", count)
    match($0, /::[A-Za-z]+Read\(/); name = substr($0, RSTART + 2, RLENGTH - 3)
    counts[name] = count
  }
  END {
    printf "        %-62s %.0f\n", "bare loop, instructions", counts["bareInlineRead"]
    printf "        %-62s %.0f\n", "bare loop, texts returned by a function", counts["bareReturnedRead"]
    printf "        %-62s %.0f\n", "RowSet", counts["rowSetRead"]
    ratio = counts["rowSetRead"] / counts["bareInlineRead"]
    printf "target | %-62s | %9s | %8.2f x | %-24s | <= 1.30 x     | %s\n", "RowSet read by instruction count, against bare",
      "30,000", ratio, "", ratio <= 1.3 ? "PASS" : "MISS"
  }' | tee -a "$log"
ended="$(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The figures as docs/performance.md shows them: the targets as a table, then what each
# benchmark printed.
{
  echo "## Figures"
  echo
  echo "One run of \`scripts/bench.sh\` at commit $(git rev-parse --short HEAD) on $(nproc) processors,"
  echo "from $started to $ended."
  echo
  echo "| target | readings | measured | beside it | bound | |"
  echo "|---|---:|---:|---|---|---|"
  awk -F'|' '/^target \|/ {
    row = "|"
    for (i = 2; i <= NF; i++) { cell = $i; gsub(/^ +| +$/, "", cell); row = row " " cell " |" }
    print row
  }' "$log"
  echo
  echo "What each benchmark printed:"
  echo
  echo '```'
  cat "$log"
  echo '```'
} >"$figures"

echo
echo "== Targets (load average of the machine at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^target |' "$log"
echo "The figures for docs/performance.md are in $figures."
