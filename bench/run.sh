#!/usr/bin/env bash
# Builds an optimised variant, runs the benchmark programs with JSON output, and builds a
# Debug variant to check that both replay every fixture under tests/fixtures/replays/ to
# the committed hash. Prints one table of figures and targets (met or missed) and writes it
# as JSON. Too slow for CI; run it by hand.
#   OPT_DIR (build-release), DBG_DIR (build-debug), OUT (OPT_DIR/bench-results.json)
# Exits 1 when a replay hash differs between the variants or from the committed one.
set -euo pipefail
cd "$(dirname "$0")/.."
OPT_DIR=${OPT_DIR:-build-release}
DBG_DIR=${DBG_DIR:-build-debug}
OUT=${OUT:-$OPT_DIR/bench-results.json}
JOBS=${JOBS:-$(nproc)}
FIXTURES=tests/fixtures/replays

configure() {  # dir build-type
  if [ ! -f "$1/build.ninja" ]; then
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DBRINDLEHOP_BENCHMARKS=ON >/dev/null
  fi
}

echo "== building the optimised variant in $OPT_DIR"
configure "$OPT_DIR" Release
ninja -C "$OPT_DIR" -j "$JOBS" brindlehop physics_bench stage_bench verify_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== running the benchmarks"
"$OPT_DIR/physics_bench" --benchmark_out="$work/physics.json" --benchmark_out_format=json >&2
"$OPT_DIR/stage_bench" --benchmark_filter='-BM_EndlessMemory' \
  --benchmark_out="$work/stage.json" --benchmark_out_format=json >&2
# Resident memory is per process: the climb gets one of its own.
"$OPT_DIR/stage_bench" --benchmark_filter='BM_EndlessMemory' \
  --benchmark_out="$work/endless.json" --benchmark_out_format=json >&2
"$OPT_DIR/verify_bench" --benchmark_out="$work/verify.json" --benchmark_out_format=json >&2

echo "== building the Debug variant in $DBG_DIR"
configure "$DBG_DIR" Debug
ninja -C "$DBG_DIR" -j "$JOBS" brindlehop >/dev/null

echo "== replaying the fixtures with both variants"
hash_of() {  # program replay-file
  "$1" replay "$2" 2>/dev/null | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p'
}
echo "[" >"$work/replays.json"
first=1
for f in "$FIXTURES"/*.replay.json; do
  name=$(basename "$f")
  expected=$(sed -n "s/.*\"$name\": *\"\([0-9a-f]*\)\".*/\1/p" "$FIXTURES/hashes.json")
  release=$(hash_of "$OPT_DIR/brindlehop" "$f")
  debug=$(hash_of "$DBG_DIR/brindlehop" "$f")
  [ $first -eq 1 ] || echo "," >>"$work/replays.json"
  first=0
  printf '{"file": "%s", "expected": "%s", "release": "%s", "debug": "%s"}' \
    "$name" "$expected" "$release" "$debug" >>"$work/replays.json"
done
echo "]" >>"$work/replays.json"

echo
status=0
python3 bench/bench_table.py "$OUT" "$work/replays.json" "$work/physics.json" "$work/stage.json" "$work/endless.json" "$work/verify.json" ||
  status=$?
echo "table written to $OUT"
exit $status
