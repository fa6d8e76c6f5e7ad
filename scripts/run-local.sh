#!/usr/bin/env bash
# `make run`: the whole product on this machine. Starts the local API server on a loopback port (the last
# run's while it is free, else a free one) with its data under the user's data folder (the sign-in codes it
# sends are printed in this terminal), runs the application against it with the folder printer, and stops
# the server when the application ends.
#   scripts/run-local.sh BUILD_DIR [application arguments]
# TAGWELL_API set beforehand: no server is started and the application talks to that origin; the word
# "product" stands for the product's own hosts.
set -euo pipefail
build=${1:?build folder}; shift
bin=$(cd "$build/bin" && pwd)
local_root=${TAGWELL_LOCAL:-${XDG_DATA_HOME:-$HOME/.local/share}/tagwell-local}

if [ -n "${TAGWELL_API:-}" ]; then
  [ "$TAGWELL_API" = product ] && unset TAGWELL_API
  exec "$bin/tagwell" "$@"
fi

mkdir -p "$local_root"/{api-server,app,printed}
chmod 700 "$local_root"
origin_file=$(mktemp)
trap 'rm -f "$origin_file"' EXIT
# The application keeps a sign-in for the server's address, port included: the server takes the port of the
# last run again while it is free, so that the next run starts signed in.
port_file=$local_root/api-server/port
last_port=$(cat "$port_file" 2>/dev/null || true)
[[ "$last_port" =~ ^[1-9][0-9]{0,4}$ ]] && [ "$last_port" -le 65535 ] || last_port=0
server=
stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=
}
trap 'stop_server; rm -f "$origin_file"' EXIT
# The server prints its origin on its output and everything else, the codes it sends among it, on its
# error stream, which stays this terminal's. Waits for the origin; false when the server ended first.
start_server() {
  : >"$origin_file"
  "$bin/tagwell-dev" api-server --data "$local_root/api-server" --port "$1" >"$origin_file" &
  server=$!
  for _ in $(seq 300); do
    [ -s "$origin_file" ] && return 0
    kill -0 "$server" 2>/dev/null || { wait "$server" 2>/dev/null || true; server=; return 1; }
    sleep 0.1
  done
  stop_server
  return 1
}
if ! start_server "$last_port"; then
  [ "$last_port" != 0 ] && echo "make run: port $last_port of the last run is taken; the server takes another" \
                                "and the sign-in of the last run does not hold" >&2
  { [ "$last_port" != 0 ] && start_server 0; } || { echo "make run: the local API server did not start" >&2; exit 1; }
fi
origin=$(head -n 1 "$origin_file")
[ -n "$origin" ] || { echo "make run: the local API server gave no address" >&2; exit 1; }
echo "${origin##*:}" >"$port_file"
echo "make run: local API server at $origin (data in $local_root/api-server); sign-in codes appear below"
echo "make run: the folder printer \"Tagwell Folder\" writes the pages it prints to $local_root/printed"
status=0
TAGWELL_API=$origin TAGWELL_PRINT_FOLDER=$local_root/printed "$bin/tagwell" --data "$local_root/app" "$@" || status=$?
exit "$status"
