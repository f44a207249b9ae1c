#!/usr/bin/env bash
# Configures and builds Vantrel into build/ (Ninja, release with debug info).
# With target names as arguments it builds only those (scripts/run.sh: the program);
# without, everything, the tests and benchmarks included.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build "${targets[@]}"
