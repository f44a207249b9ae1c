#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and starts it; arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/bin/vantrel "$@"
