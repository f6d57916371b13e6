#!/usr/bin/env bash
# Set up, build and start the game on its embedded defaults; with --online, against a local
# brindlehop-server (scripts/server.sh: PostgreSQL and the server under build/server-data,
# stopped again when the game closes).
set -euo pipefail
cd "$(dirname "$0")"
online=0
args=()
for a in "$@"; do
  if [ "$a" = --online ]; then online=1; else args+=("$a"); fi
done
./scripts/setup.sh
./scripts/build.sh >/dev/null
if [ "$online" = 0 ]; then
  exec ./build/brindlehop ${args[@]+"${args[@]}"}
fi
dir=build/server-data
out=$(./scripts/server.sh --dir "$dir" --port 0 --detach)
url=$(printf '%s\n' "$out" | grep -o 'http://[0-9.:]*' | head -n 1)
if [ -z "$url" ]; then
  printf '%s\n' "$out" >&2
  echo "play.sh: the local server did not start" >&2
  exit 1
fi
trap './scripts/server.sh --dir "$dir" --stop >/dev/null 2>&1 || true' EXIT
echo "play.sh: playing against $url (PostgreSQL data in $dir)"
./build/brindlehop --server "$url" ${args[@]+"${args[@]}"}
