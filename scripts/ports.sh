# Sourced by the scripts that start the throw-away test servers.
#
# Their default ports lie below 32768, outside the range Linux hands to outgoing
# connections (32768-60999 by default), where a client's connection could hold one.

# Succeeds when a TCP socket on this machine holds the port, listening or connected.
# A closed connection's TIME_WAIT does not count: the servers reuse such a port.
port_taken() {
  local hex
  hex=$(printf '%04X' "$1")
  awk -v port="$hex" 'FNR > 1 { split($2, local, ":"); if (local[2] == port && $4 != "06") found = 1 }
    END { exit !found }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# Fails with a message that names the port, what wants it and how to choose another.
require_free_port() {
  local port=$1 server=$2 variable=$3
  port_taken "$port" || return 0
  echo "$(basename "$0"): port $port, which the test $server server would listen on, is held by another" \
    "program or connection. Choose a free port below 32768 for it, e.g. $variable=$((port + 1000))," \
    "and give it to this and every later command." >&2
  exit 1
}
