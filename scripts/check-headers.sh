#!/usr/bin/env bash
# Compiles every header and source of the project on its own, without the precompiled header, so that each
# file includes what it uses. Needs a configured build folder. usage: scripts/check-headers.sh [build] [jobs]
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
lists=$build/header_check
if [[ ! -d $lists ]]; then
  echo "check-headers: $lists is missing; configure the build first" >&2
  exit 2
fi
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
failures=$(mktemp)
trap 'rm -f "$failures"' EXIT

for flags in "$lists"/*.flags; do
  while IFS= read -r file; do
    [[ -n $file ]] && printf '%s\n%s\n' "$flags" "$file"
  done < "${flags%.flags}.files"
done | xargs -d '\n' -n 2 -P "$jobs" sh -c \
  'log=$(mktemp); if ! "$0" @"$1" -fsyntax-only -x c++ "$2" 2>"$log"; then echo "$2"; cat "$log" >&2; fi; rm -f "$log"' \
  "$cxx" >> "$failures" || true

if [[ -s $failures ]]; then
  echo "check-headers: these files do not compile on their own:" >&2
  sort -u "$failures" >&2
  exit 1
fi
echo "check-headers: every header and source compiles on its own"
