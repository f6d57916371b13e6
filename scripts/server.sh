#!/usr/bin/env bash
# Starts a local PostgreSQL in a folder of its own (initdb on first use, a unix socket only,
# a generated password in DIR/server.conf) and brindlehop-server on loopback; prints the URL.
#
#   scripts/server.sh [--dir DIR] [--port PORT] [--processes N] [--detach]
#   scripts/server.sh --dir DIR --add       one more server process on the same database
#   scripts/server.sh --dir DIR --reset     empty the database (tests)
#   scripts/server.sh --dir DIR --stop      stop the servers and PostgreSQL of DIR
#   scripts/server.sh --dir DIR --db-only | --stop-db   start or stop PostgreSQL alone
#
# PORT 0 takes a free port. Without --detach a single server runs in the foreground (Ctrl-C
# stops it; PostgreSQL keeps running until --stop). Run as root, PostgreSQL runs as the
# system user brindlehop-db (it refuses root). BRINDLEHOP_SERVER_PROGRAM names the server
# binary (default build/brindlehop-server); other BRINDLEHOP_* settings pass through.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR="$ROOT/build/server-data"
PORT=8787
PROCESSES=1
DETACH=0
ACTION=start
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) DIR=$2; shift 2 ;;
    --port) PORT=$2; shift 2 ;;
    --processes) PROCESSES=$2; shift 2 ;;
    --detach) DETACH=1; shift ;;
    --add) ACTION=add; shift ;;
    --reset) ACTION=reset; shift ;;
    --stop) ACTION=stop; shift ;;
    --db-only) ACTION=db; shift ;;
    --stop-db) ACTION=stopdb; shift ;;
    *) echo "server.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
SERVER=${BRINDLEHOP_SERVER_PROGRAM:-$ROOT/build/brindlehop-server}
# The database is the one of DIR (its config file), whatever the caller's environment says.
unset BRINDLEHOP_DATABASE_URL

PG_BIN=${PG_BIN:-}
if [ -z "$PG_BIN" ]; then
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$d/initdb" ] && PG_BIN=$d && break
  done
fi
if [ -z "$PG_BIN" ] && command -v initdb >/dev/null 2>&1; then PG_BIN=$(dirname "$(command -v initdb)"); fi
if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/pg_ctl" ]; then
  echo "server.sh: PostgreSQL is not installed (no initdb/pg_ctl); scripts/setup.sh installs postgresql-15" >&2
  exit 3
fi

mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
  DB_USER=brindlehop-db
  if ! id "$DB_USER" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$DB_USER"
  fi
  RUN_AS=(runuser -u "$DB_USER" --)
  chmod 711 "$DIR"
  if ! "${RUN_AS[@]}" test -x "$DIR"; then
    echo "server.sh: the user $DB_USER cannot enter $DIR (a parent folder is closed); use --dir under /tmp" >&2
    exit 1
  fi
fi
PGDATA="$DIR/pg"
SOCK="$DIR/sock"
CONF="$DIR/server.conf"
pg() { "${RUN_AS[@]}" "$PG_BIN/$@"; }
psql_db() {
  PGPASSWORD=$(cat "$DIR/pg-password") "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -U brindlehop "$@"
}

stop_servers() {
  local pids=() f pid
  for f in "$DIR"/server-*.pid; do
    [ -e "$f" ] || continue
    pid=$(cat "$f")
    # Only a process that is still this server (a pid may have been reused).
    if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q brindlehop-server; then
      kill -TERM "$pid" 2>/dev/null && pids+=("$pid")
    fi
    rm -f "$f"
  done
  # They finish their requests in flight together; one still running after 5 s is killed.
  for _ in $(seq 50); do
    local alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && return 0
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}

if [ "$ACTION" = stop ] || [ "$ACTION" = stopdb ]; then
  [ "$ACTION" = stop ] && stop_servers
  if [ -f "$PGDATA/postmaster.pid" ]; then pg pg_ctl -D "$PGDATA" -m fast -w stop >/dev/null; fi
  exit 0
fi

if [ ! -f "$PGDATA/PG_VERSION" ]; then
  mkdir -p "$PGDATA" "$SOCK" "$DIR/pglog"
  [ ${#RUN_AS[@]} -gt 0 ] && chown "$DB_USER" "$PGDATA" "$SOCK" "$DIR/pglog"
  chmod 700 "$PGDATA"
  (umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=\n' >"$DIR/pg-password")
  pwfile="$SOCK/init-password"  # a folder the database user owns
  rm -f "$pwfile"
  "${RUN_AS[@]}" sh -c "umask 077; cat >'$pwfile'" <"$DIR/pg-password"
  pg initdb -D "$PGDATA" -U brindlehop --pwfile="$pwfile" --auth-local=scram-sha-256 --auth-host=scram-sha-256 \
     -E UTF8 --no-locale --no-sync >"$DIR/initdb.log" 2>&1 || { cat "$DIR/initdb.log" >&2; exit 1; }
  rm -f "$pwfile"
  # A unix socket in DIR only: no TCP port to collide with or to expose.
  cat >>"$PGDATA/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$SOCK'
max_connections = 200
CONF
  (umask 077; printf 'database_url = host=%s dbname=brindlehop user=brindlehop password=%s\n' "$SOCK" "$(cat "$DIR/pg-password")" >"$CONF")
fi
if ! pg pg_ctl -D "$PGDATA" status >/dev/null 2>&1; then
  pg pg_ctl -D "$PGDATA" -l "$DIR/pglog/postgresql.log" -w -t 30 start >/dev/null || { tail -n 20 "$DIR/pglog/postgresql.log" >&2; exit 1; }
fi
if [ "$(psql_db -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'brindlehop'")" != 1 ]; then
  psql_db -d postgres -c "CREATE DATABASE brindlehop"
fi

[ "$ACTION" = db ] && exit 0
if [ "$ACTION" = reset ]; then
  psql_db -d brindlehop -c "DO \$\$ BEGIN IF to_regclass('node') IS NOT NULL THEN
    TRUNCATE node, account, device, token, signin_hold; END IF; END \$\$"
  exit 0
fi

if [ ! -x "$SERVER" ]; then
  echo "server.sh: no server program at $SERVER (build it: ./scripts/build.sh)" >&2
  exit 1
fi

# Starts server process N in the background; prints its URL and pid once it listens.
start_one() {
  local n=$1 port=$2 log="$DIR/server-$1.log"
  : >"$log"
  BRINDLEHOP_PORT=$port nohup "$SERVER" --config "$CONF" </dev/null >"$log" 2>&1 &
  local pid=$!
  echo "$pid" >"$DIR/server-$n.pid"
  for _ in $(seq 150); do
    if url=$(grep -o 'listening on http://[^ ]*' "$log" | head -n 1) && [ -n "$url" ]; then
      echo "brindlehop-server: ${url} (pid $pid)"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "server.sh: the server did not start:" >&2
  tail -n 20 "$log" >&2
  return 1
}
next_index() {
  local n=1
  while [ -e "$DIR/server-$n.pid" ]; do n=$((n + 1)); done
  echo "$n"
}

if [ "$ACTION" = add ]; then
  start_one "$(next_index)" 0
  exit 0
fi

if [ "$DETACH" = 0 ] && [ "$PROCESSES" = 1 ]; then
  echo "server.sh: PostgreSQL runs in $DIR (stop it with: scripts/server.sh --dir $DIR --stop)"
  BRINDLEHOP_PORT=$PORT exec "$SERVER" --config "$CONF"
fi
for i in $(seq "$PROCESSES"); do
  p=$PORT
  [ "$p" != 0 ] && p=$((PORT + i - 1))
  start_one "$(next_index)" "$p"
done
if [ "$DETACH" = 0 ]; then
  trap 'stop_servers' INT TERM
  wait
fi
