#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and runs every test headless, with
# throw-away PostgreSQL and MariaDB servers for the database tests and a
# throw-away CUPS server for the printing tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
scripts/with-test-servers.sh ctest --test-dir build --output-on-failure
