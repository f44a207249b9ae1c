#!/usr/bin/env bash
# Builds Vantrel and runs every benchmark; each prints its figures against a
# bare baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
CMAKE_BUILD_TYPE=Release scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for bench in build/bin/bench_*; do
  echo "== ${bench##*/}"
  "$bench"
done
