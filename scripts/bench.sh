#!/usr/bin/env bash
# Builds Vantrel in release mode and runs every benchmark on data generated
# once for this run (kept in build/bench-data while it lasts). Each benchmark
# measures against a baseline of the same run, each side in a process of its
# own, and reports medians of several runs; the closing table gathers every
# target with PASS or MISS. Every figure is written whatever happens; the script
# then exits non-zero, naming them, when a target missed or a benchmark failed.
#
# build/bench.log keeps everything the benchmarks printed, headed by the commit
# measured and how the working tree differed from it. build/bench-figures.md
# holds the same as the "Figures" section of docs/performance.md is written:
# replace that section with it to refresh the figures. It is written only when
# the code is as committed (only docs/ may differ), so that the figures are
# those of the commit they name.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# The commit measured and the working tree's differences from it, as the build finds them.
commit=$(git rev-parse --short HEAD)
changed_code=$(git status --porcelain --untracked-files=all -- . ':(exclude)docs' | cut -c4- | paste -sd' ' -)
changed_docs=$(git status --porcelain --untracked-files=all -- docs | cut -c4- | paste -sd' ' -)
if [ -n "$changed_code" ]; then
  tree="the working tree differed from it in code: $changed_code"
  echo "The code differs from commit $commit ($changed_code): the figures will not be written for docs/performance.md." >&2
elif [ -n "$changed_docs" ]; then
  tree="the working tree differed from it only in docs/: $changed_docs"
else
  tree="the working tree as committed"
fi

CMAKE_BUILD_TYPE=Release scripts/build.sh
export QT_QPA_PLATFORM=offscreen
rm -rf build/bench-data
log=build/bench.log
figures=build/bench-figures.md
started="$(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Commit $commit, $tree." | tee "$log"
failed=()
benches=(bench_list_fill bench_header_sort bench_search_typing bench_window_start bench_rowset_read bench_report_pdf
         bench_workbook_export bench_report_work bench_backup bench_long_comment)
for bench in "${benches[@]}"; do
  echo "== $bench" | tee -a "$log"
  "build/bin/$bench" | tee -a "$log" || failed+=("$bench")
done

# Wall-clock times vary on a shared machine; instructions do not. Each read is a
# function of its own in the row-set benchmark, counted with what it calls.
echo "== instructions of the row-set read (callgrind, 30,000 readings)" | tee -a "$log"
callgrind_out=build/bench-rowset.callgrind
if valgrind --tool=callgrind --callgrind-out-file="$callgrind_out" build/bin/bench_rowset_read --once 30000 \
     >/dev/null 2>&1; then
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
else
  failed+=("bench_rowset_read under callgrind")
fi
ended="$(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"

mapfile -t misses < <(awk -F' *[|] *' '/^target [|]/ && $7 == "MISS" { print $2 ", " $3 " readings" }' "$log")

# The figures as docs/performance.md shows them: the targets as a table, then what each
# benchmark printed. Figures of code that is not committed would name a commit they do not
# belong to: none are written then.
rm -f "$figures"
if [ -z "$changed_code" ]; then
  {
    echo "## Figures"
    echo
    echo "One run of \`scripts/bench.sh\` at commit $commit ($tree) on $(nproc) processors,"
    echo "from $started to $ended."
    if [ ${#failed[@]} -gt 0 ]; then
      echo
      echo "Benchmarks that failed, whose figures are missing or incomplete: ${failed[*]}."
    fi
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
fi

echo
echo "== Targets (load average of the machine at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
grep '^target |' "$log" || true
if [ -z "$changed_code" ]; then
  echo "The figures for docs/performance.md are in $figures."
else
  echo "No figures for docs/performance.md: the code differs from commit $commit ($changed_code)."
fi
status=0
if [ ${#misses[@]} -gt 0 ]; then
  echo "Targets missed:"
  printf '  %s\n' "${misses[@]}"
  status=1
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "Benchmarks that failed: ${failed[*]}"
  status=1
fi
exit "$status"
