#!/usr/bin/env bash
# Runs a command with the throw-away PostgreSQL and MariaDB servers and the CUPS print
# server that the tests use, their settings in the environment and Qt headless, and stops
# the servers however the command ends: a failed command keeps its exit status, one that
# passed fails only when the servers cannot be stopped.
#
#   scripts/with-test-servers.sh ctest --test-dir build --output-on-failure
set -euo pipefail
cd "$(dirname "$0")/.."
trap 'status=$?; scripts/servers.sh stop || { [ $status -ne 0 ] || status=1; }
  scripts/printer.sh stop || { [ $status -ne 0 ] || status=1; }; exit $status' EXIT
# Each start says only why it failed: that the servers run is said once all three do.
scripts/servers.sh start >/dev/null
scripts/printer.sh start >/dev/null
# shellcheck source=/dev/null
. build/test-servers/servers.env
# shellcheck source=/dev/null
. build/test-printer/printer.env
echo "Test servers are running: PostgreSQL on $VANTREL_TEST_PG_HOST:$VANTREL_TEST_PG_PORT," \
  "MariaDB on $VANTREL_TEST_MYSQL_HOST:$VANTREL_TEST_MYSQL_PORT, CUPS on $CUPS_SERVER."
export QT_QPA_PLATFORM=offscreen
"$@"
