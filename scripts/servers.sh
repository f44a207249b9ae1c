#!/usr/bin/env bash
# Starts or stops the throw-away PostgreSQL and MariaDB servers that the
# database tests run against.
#
#   scripts/servers.sh start   fresh servers on loopback in build/test-servers,
#                              each with the database vantrel_test and a user
#                              with a password; the connection settings are
#                              written to build/test-servers/servers.env
#   scripts/servers.sh stop    stops both servers and removes the folder
#
# The ports default to 15432 (PostgreSQL) and 13306 (MariaDB); set
# VANTREL_TEST_PG_PORT or VANTREL_TEST_MYSQL_PORT to use others. Both servers
# refuse to run as root, so as root they run as the postgres and mysql users.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/ports.sh
. scripts/ports.sh

root="$PWD/build/test-servers"
env_file="$root/servers.env"
pg_bin=/usr/lib/postgresql/15/bin
pg_port="${VANTREL_TEST_PG_PORT:-15432}"
my_port="${VANTREL_TEST_MYSQL_PORT:-13306}"
db_name=vantrel_test
db_user=vantrel
db_password='vantrel-test-7Qx'

fail() {
  echo "servers.sh: $*" >&2
  exit 1
}

is_root() { [ "$(id -u)" -eq 0 ]; }

# Runs a command as the server's own user when we are root.
as_pg() {
  if is_root; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The tail of a server log, to show why a start failed.
log_tail() {
  [ -f "$1" ] && tail -n 15 "$1" >&2 || true
}

# Owns a folder for the server's user, so it can write its data and socket there.
server_folder() {
  mkdir -p "$1"
  if is_root; then
    chown "$2:" "$1"
    runuser -u "$2" -- test -w "$1" 2>/dev/null ||
      fail "the $2 user cannot write to $1; every folder above it must be searchable by others (chmod o+x)."
  fi
  # A Unix socket path may not be longer than 107 bytes.
  [ ${#1} -le 80 ] || fail "the path $1 is too long for the servers' sockets; use a shorter checkout path."
}

start_postgresql() {
  local dir="$root/pg"
  [ -x "$pg_bin/initdb" ] || fail "PostgreSQL is not installed ($pg_bin/initdb missing); run scripts/deps.sh as root."
  require_free_port "$pg_port" PostgreSQL VANTREL_TEST_PG_PORT
  server_folder "$dir" postgres
  # Sockets trust the setup below; TCP, which the tests use, asks for the password.
  as_pg "$pg_bin/initdb" -D "$dir/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
    --no-sync --no-instructions -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { log_tail "$dir/initdb.log"; fail "PostgreSQL could not create its data folder (see $dir/initdb.log)."; }
  as_pg "$pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-p $pg_port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null ||
    { log_tail "$dir/server.log"; fail "PostgreSQL did not start on port $pg_port (see $dir/server.log)."; }
  psql -X -q -h "$dir" -p "$pg_port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE $db_user LOGIN PASSWORD '$db_password'" \
    -c "CREATE DATABASE $db_name OWNER $db_user ENCODING 'UTF8'" >/dev/null ||
    fail "the PostgreSQL test database could not be created."
}

start_mariadb() {
  local dir="$root/mysql"
  command -v mariadbd >/dev/null || [ -x /usr/sbin/mariadbd ] ||
    fail "MariaDB is not installed (mariadbd missing); run scripts/deps.sh as root."
  require_free_port "$my_port" MariaDB VANTREL_TEST_MYSQL_PORT
  server_folder "$dir" mysql
  local user=()
  if is_root; then user=(--user=mysql); fi
  mariadb-install-db --no-defaults --datadir="$dir/data" "${user[@]}" --auth-root-authentication-method=normal \
    --skip-test-db --skip-name-resolve >"$dir/install.log" 2>&1 ||
    { log_tail "$dir/install.log"; fail "MariaDB could not create its data folder (see $dir/install.log)."; }
  # Detached, so the server outlives this script; it is stopped by "stop".
  setsid /usr/sbin/mariadbd --no-defaults --datadir="$dir/data" "${user[@]}" \
    --port="$my_port" --bind-address=127.0.0.1 --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
    --log-error="$dir/server.log" --skip-name-resolve --skip-log-bin \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=32M --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
    </dev/null >/dev/null 2>&1 &
  local pid=$!
  local tries=0
  until mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || [ $tries -ge 300 ]; then
      log_tail "$dir/server.log"
      fail "MariaDB did not start on port $my_port (see $dir/server.log)."
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot -e "
    CREATE DATABASE $db_name CHARACTER SET utf8mb4;
    CREATE USER '$db_user'@'%' IDENTIFIED BY '$db_password';
    GRANT ALL ON $db_name.* TO '$db_user'@'%';" ||
    fail "the MariaDB test database could not be created."
}

write_env() {
  cat >"$env_file" <<EOF
export VANTREL_TEST_PG_HOST=127.0.0.1
export VANTREL_TEST_PG_PORT=$pg_port
export VANTREL_TEST_PG_DB=$db_name
export VANTREL_TEST_PG_USER=$db_user
export VANTREL_TEST_PG_PASSWORD='$db_password'
export VANTREL_TEST_MYSQL_HOST=127.0.0.1
export VANTREL_TEST_MYSQL_PORT=$my_port
export VANTREL_TEST_MYSQL_DB=$db_name
export VANTREL_TEST_MYSQL_USER=$db_user
export VANTREL_TEST_MYSQL_PASSWORD='$db_password'
EOF
}

stop_postgresql() {
  local data="$root/pg/data"
  if [ -f "$data/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" -D "$data" -m immediate -w -t 30 stop >/dev/null 2>&1 ||
      echo "servers.sh: PostgreSQL did not stop cleanly." >&2
  fi
}

stop_mariadb() {
  local pid_file="$root/mysql/mysqld.pid"
  [ -f "$pid_file" ] || return 0
  local pid
  pid="$(cat "$pid_file")"
  kill -TERM "$pid" 2>/dev/null || return 0
  local tries=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ $tries -ge 300 ]; then
      echo "servers.sh: MariaDB (pid $pid) did not stop within 30 s; killing it." >&2
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
}

stop() {
  stop_postgresql
  stop_mariadb
  rm -rf "$root"
}

case "${1:-}" in
start)
  stop # a previous run may have left its servers behind
  mkdir -p "$root"
  chmod 755 "$root"
  # One server up and the other failing must not leave the first running.
  trap 'status=$?; [ $status -eq 0 ] || stop; exit $status' EXIT
  start_postgresql
  start_mariadb
  write_env
  echo "Test servers are running: PostgreSQL on 127.0.0.1:$pg_port, MariaDB on 127.0.0.1:$my_port."
  echo "Settings: $env_file"
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac
