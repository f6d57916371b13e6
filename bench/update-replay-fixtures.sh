#!/usr/bin/env bash
# Records the replay fixtures under tests/fixtures/replays/ again and writes their
# expected state hashes. Run it after a change that is meant to change how a fixture scene
# plays or what its objects hold (see docs/replays.md). The expectations beside them
# (NAME.expect.json) are not touched: they must still hold after a re-recording.
#   BUILD_DIR (build): the build whose brindlehop records.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FIXTURES=tests/fixtures/replays
PROGRAM="$BUILD_DIR/brindlehop"
# scene  frames  seed: one sandbox scene per line, and the fixed tower.
SCENES=(
  "sandbox 300 7"
  "sandbox-goal 400 7"
  "sandbox-enemies 400 7"
  "sandbox-families 400 7"
  "sandbox-boss 300 7"
  "tower-fixed 660 42"
)

cmake --build "$BUILD_DIR" --target brindlehop >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export BRINDLEHOP_CONTENT="$PWD/content"

rm -f "$FIXTURES"/*.replay.json
hashes="{"
sep=""
for line in "${SCENES[@]}"; do
  read -r scene frames seed <<<"$line"
  if [ ! -f "content/scenes/$scene.json" ]; then
    echo "update-replay-fixtures: no scene $scene in content/scenes" >&2
    exit 1
  fi
  file="$FIXTURES/$scene.replay.json"
  args=(--headless --scene "$scene" --frames "$frames" --seed "$seed" --dump "" --record "$file")
  [ -f "$FIXTURES/inputs/$scene.json" ] && args+=(--input "$FIXTURES/inputs/$scene.json")
  rm -rf "$data"/*
  "$PROGRAM" "${args[@]}" --data-dir "$data"
  hash=$("$PROGRAM" replay "$file" | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p')
  [ -n "$hash" ] || { echo "update-replay-fixtures: replaying $file gave no hash" >&2; exit 1; }
  echo "$scene: $hash"
  hashes+="$sep"$'\n'" \"$scene.replay.json\": \"$hash\""
  sep=","
done
printf '%s\n}\n' "$hashes" >"$FIXTURES/hashes.json"
