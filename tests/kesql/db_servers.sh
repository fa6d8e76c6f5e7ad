#!/usr/bin/env bash
# Starts throw-away PostgreSQL and MariaDB servers on free loopback ports for the SQL data-source
# tests, and stops them again.
#
#   db_servers.sh start STATE_DIR [pg|my|all] [SEED_SQL_DIR]
#   db_servers.sh stop STATE_DIR
#
# start writes STATE_DIR/servers.env (KEY=value lines: ports, user, password, database) that the
# tests read. Data folders live in a fresh folder under the system's temporary folder, because
# PostgreSQL refuses to run as root and its user must be able to reach the folder. When SEED_SQL_DIR
# holds postgres.sql or mariadb.sql, that file is loaded into the test database.
set -euo pipefail

cmd=${1:?usage: db_servers.sh start|stop STATE_DIR [pg|my|all] [SEED_SQL_DIR]}
state=${2:?state folder missing}
which=${3:-all}
seed=${4:-}

DB_USER=kesql
# Holds every character a DSN must escape, so the tests show that such a password works.
DB_PASSWORD='p@ss:w/o?rd#1'
DB_NAME=kesql_test

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$((20000 + RANDOM % 30000))
    port_in_use "$p" || { echo "$p"; return 0; }
  done
  echo "no free port" >&2
  return 1
}

as_db_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_pg() {
  local dir=$1 port
  mkdir -p "$dir/pg"
  printf '%s\n' "$DB_PASSWORD" >"$dir/pwfile"
  [ "$(id -u)" -eq 0 ] && chown -R postgres "$dir"
  as_db_user "$pgbin/initdb" -D "$dir/pg/data" -U "$DB_USER" --pwfile="$dir/pwfile" -A scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 -N >"$dir/pg/initdb.log" 2>&1 || { cat "$dir/pg/initdb.log" >&2; return 1; }
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if as_db_user "$pgbin/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/server.log" -w -t 30 \
        -o "-p $port -k $dir/pg -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null; then
      break
    fi
    [ "$attempt" -eq 5 ] && { cat "$dir/pg/server.log" >&2; return 1; }
  done
  export PGPASSWORD=$DB_PASSWORD
  "$pgbin/psql" -q -h 127.0.0.1 -p "$port" -U "$DB_USER" -d postgres -c "CREATE DATABASE $DB_NAME" >/dev/null
  if [ -n "$seed" ] && [ -f "$seed/postgres.sql" ]; then
    "$pgbin/psql" -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$port" -U "$DB_USER" -d "$DB_NAME" -f "$seed/postgres.sql" >/dev/null
  fi
  echo "KESQL_PG_PORT=$port" >>"$state/servers.env"
}

start_my() {
  local dir=$1 port user_opt=()
  # A server's own temporary folder: a MariaDB server that starts deletes every temporary table file it
  # finds in its temporary folder, so servers sharing /tmp delete each other's while they set up.
  mkdir -p "$dir/my/tmp"
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  mariadb-install-db --no-defaults --datadir="$dir/my/data" --tmpdir="$dir/my/tmp" \
    --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve "${user_opt[@]}" \
    >"$dir/my/install.log" 2>&1 \
    || { cat "$dir/my/install.log" >&2; return 1; }
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    mariadbd --no-defaults --datadir="$dir/my/data" --tmpdir="$dir/my/tmp" --socket="$dir/my/sock" --port="$port" \
      --bind-address=127.0.0.1 --pid-file="$dir/my/pid" --log-error="$dir/my/server.log" \
      --skip-name-resolve --innodb-flush-log-at-trx-commit=0 --innodb-buffer-pool-size=32M \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci "${user_opt[@]}" \
      </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
      [ -S "$dir/my/sock" ] && mariadb-admin --no-defaults --socket="$dir/my/sock" -uroot ping >/dev/null 2>&1 && break
      kill -0 $! 2>/dev/null || break
      sleep 0.05
    done
    mariadb-admin --no-defaults --socket="$dir/my/sock" -uroot ping >/dev/null 2>&1 && break
    [ "$attempt" -eq 5 ] && { cat "$dir/my/server.log" >&2; return 1; }
  done
  mariadb --no-defaults --socket="$dir/my/sock" -uroot -e \
    "CREATE DATABASE $DB_NAME CHARACTER SET utf8mb4;
     CREATE USER '$DB_USER'@'%' IDENTIFIED BY '$DB_PASSWORD';
     GRANT ALL ON *.* TO '$DB_USER'@'%';"
  if [ -n "$seed" ] && [ -f "$seed/mariadb.sql" ]; then
    mariadb --no-defaults --socket="$dir/my/sock" -uroot --default-character-set=utf8mb4 "$DB_NAME" <"$seed/mariadb.sql"
  fi
  echo "KESQL_MY_PORT=$port" >>"$state/servers.env"
}

stop_all() {
  [ -f "$state/servers.env" ] || return 0
  local dir
  dir=$(sed -n 's/^KESQL_DATA_DIR=//p' "$state/servers.env")
  [ -n "$dir" ] && [ -d "$dir" ] || { rm -f "$state/servers.env"; return 0; }
  if [ -d "$dir/pg/data" ]; then
    as_db_user "$pgbin/pg_ctl" -D "$dir/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  if [ -f "$dir/my/pid" ]; then
    local pid
    pid=$(cat "$dir/my/pid")
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
  rm -f "$state/servers.env"
}

case $cmd in
  start)
    mkdir -p "$state"
    stop_all
    data=$(mktemp -d /tmp/kesql-db.XXXXXX)
    chmod 755 "$data"
    {
      echo "KESQL_DATA_DIR=$data"
      echo "KESQL_DB_USER=$DB_USER"
      echo "KESQL_DB_PASSWORD=$DB_PASSWORD"
      echo "KESQL_DB_NAME=$DB_NAME"
    } >"$state/servers.env"
    trap 'stop_all' ERR
    case $which in
      pg) start_pg "$data" ;;
      my) start_my "$data" ;;
      all) start_pg "$data" & pgjob=$!; start_my "$data"; wait $pgjob ;;
      *) echo "unknown server set: $which" >&2; exit 2 ;;
    esac
    ;;
  stop) stop_all ;;
  *) echo "unknown command: $cmd" >&2; exit 2 ;;
esac
