#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and runs every test headless, with
# throw-away PostgreSQL and MariaDB servers for the database tests and a
# throw-away CUPS server for the printing tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
# The servers are stopped however the tests end; a failed test run keeps its
# exit status, a passed one fails only when the servers cannot be stopped.
trap 'status=$?; scripts/servers.sh stop || { [ $status -ne 0 ] || status=1; }
  scripts/printer.sh stop || { [ $status -ne 0 ] || status=1; }; exit $status' EXIT
scripts/servers.sh start
scripts/printer.sh start
# shellcheck source=/dev/null
. build/test-servers/servers.env
# shellcheck source=/dev/null
. build/test-printer/printer.env
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure
