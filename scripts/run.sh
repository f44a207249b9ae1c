#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and starts it; arguments are passed on.
# Only the program and its resources are built, not the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh vantrel
exec build/bin/vantrel "$@"
