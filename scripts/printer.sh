#!/usr/bin/env bash
# Starts or stops the throw-away CUPS server that the printing tests print to.
#
#   scripts/printer.sh start   a CUPS server on 127.0.0.1 with its configuration, spool
#                              and logs in build/test-printer, and one queue, the
#                              default, that writes each job's PDF to
#                              build/test-printer/out/printed.pdf, beside a second
#                              queue that writes to out/other.pdf; the settings are
#                              written to build/test-printer/printer.env
#   scripts/printer.sh stop    stops the server and removes the folder
#
# The port defaults to 16310; set VANTREL_TEST_CUPS_PORT to use another. The system's
# own CUPS configuration and port are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/ports.sh
. scripts/ports.sh

root="$PWD/build/test-printer"
port="${VANTREL_TEST_CUPS_PORT:-16310}"
queue=VantrelTestPDF
other_queue=VantrelTestOther
server="127.0.0.1:$port"

fail() {
  echo "printer.sh: $*" >&2
  exit 1
}

write_config() {
  mkdir -p "$root"/{etc/ppd,spool/tmp,cache,state,log,out}
  chmod 755 "$root" "$root/etc"
  # The queue's output file is written by the server's filter user.
  chmod 1777 "$root/out" "$root/spool/tmp"
  cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $root/state/printcap
FileDevice Yes
SystemGroup root
CONF
  cat >"$root/etc/cupsd.conf" <<CONF
Listen $server
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  chmod 644 "$root/etc/cups-files.conf" "$root/etc/cupsd.conf"
}

start() {
  command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] || fail "CUPS is not installed; run scripts/deps.sh as root."
  require_free_port "$port" CUPS VANTREL_TEST_CUPS_PORT
  write_config
  setsid /usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" </dev/null >"$root/log/cupsd.out" 2>&1 &
  echo $! >"$root/cupsd.pid"
  local tries=0
  until lpstat -h "$server" -r >/dev/null 2>&1; do
    if ! kill -0 "$(cat "$root/cupsd.pid")" 2>/dev/null || [ $tries -ge 100 ]; then
      tail -n 15 "$root/log/error_log" "$root/log/cupsd.out" >&2 2>/dev/null || true
      fail "CUPS did not start on $server (see $root/log)."
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  # The queue's driver takes PDF and passes it on unchanged: the file holds what the program sent.
  # A server that has just begun to answer may still refuse an administrative request for a moment.
  tries=0
  until lpadmin -h "$server" -p "$queue" -E -v "file://$root/out/printed.pdf" -P scripts/test-printer.ppd \
    2>"$root/log/lpadmin.err"; do
    if [ $tries -ge 50 ]; then
      cat "$root/log/lpadmin.err" >&2
      fail "the test queue could not be added."
    fi
    tries=$((tries + 1))
    sleep 0.2
  done
  lpadmin -h "$server" -p "$other_queue" -E -v "file://$root/out/other.pdf" -P scripts/test-printer.ppd \
    2>"$root/log/lpadmin.err" || { cat "$root/log/lpadmin.err" >&2; fail "the second test queue could not be added."; }
  lpadmin -h "$server" -d "$queue"
  cat >"$root/printer.env" <<ENV
export CUPS_SERVER=$server
export VANTREL_TEST_PRINTER=$queue
export VANTREL_TEST_PRINTED=$root/out/printed.pdf
export VANTREL_TEST_OTHER_PRINTER=$other_queue
export VANTREL_TEST_OTHER_PRINTED=$root/out/other.pdf
ENV
  echo "Test printer is running: CUPS on $server with the queues $queue and $other_queue."
}

stop() {
  local pid_file="$root/cupsd.pid"
  if [ -f "$pid_file" ]; then
    local pid
    pid="$(cat "$pid_file")"
    kill -TERM "$pid" 2>/dev/null || true
    local tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do
      tries=$((tries + 1))
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -rf "$root"
}

case "${1:-}" in
start)
  stop
  trap 'status=$?; [ $status -eq 0 ] || stop; exit $status' EXIT
  start
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
