#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan) into build-fuzz/ and runs each for
# SECONDS (default 20), seeded from content/ and tests/fixtures plus the corpus grown so far
# in build-fuzz/corpus/NAME. Inputs that crashed once live in fuzz/regressions/NAME and are replayed
# first; a new crash is copied there and fails the script.
#   scripts/fuzz.sh [SECONDS]        FUZZ_JOBS=N runs N harnesses at once (default 1)
#   FUZZ_ONLY="scene replay" scripts/fuzz.sh 60
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-20}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
CC_=${FUZZ_CC:-clang-14}
CXX_=${FUZZ_CXX:-clang++-14}
if [ ! -f "$BUILD/build.ninja" ] && [ ! -f "$BUILD/Makefile" ]; then
  GEN=()
  command -v ninja >/dev/null 2>&1 && GEN=(-G Ninja)
  # -O1 and line tables only: a quicker build, stacks still readable.
  cmake -S . -B "$BUILD" "${GEN[@]}" -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DBRINDLEHOP_FUZZ=ON \
    -DCMAKE_C_COMPILER="$CC_" -DCMAKE_CXX_COMPILER="$CXX_" >/dev/null
fi
ALL=(scene template animation_controller input_script replay)
read -r -a NAMES <<<"${FUZZ_ONLY:-${ALL[*]}}"
TARGETS=()
for n in "${NAMES[@]}"; do TARGETS+=("${n}_fuzz"); done
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"

seeds_for() {
  case "$1" in
    scene) echo content/scenes tests/fixtures/content/scenes tests/fixtures/broken ;;
    template) echo content/templates tests/fixtures/content/templates ;;
    animation_controller) echo content/animations tests/fixtures/content/animations tests/fixtures/anim-content ;;
    input_script) echo tests/fixtures/input tests/fixtures/replays/inputs ;;
    replay) echo tests/fixtures/replays ;;
  esac
}
# Only files: libFuzzer reads each seed folder flat.
flat_seeds() {
  local out=$1; shift
  mkdir -p "$out"
  for d in "$@"; do
    [ -d "$d" ] || continue
    find "$d" -type f -name '*.json' -size -64k -print0 | while IFS= read -r -d '' f; do
      cp "$f" "$out/$(echo "$f" | tr '/' '_')"
    done
  done
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
run_one() {
  local name=$1 bin="$BUILD/${1}_fuzz"
  local reg="fuzz/regressions/$name" corpus="$BUILD/corpus/$name" seeds="$WORK/seeds-$name" art="$WORK/crash-$name/"
  mkdir -p "$corpus" "$art"
  # shellcheck disable=SC2046
  flat_seeds "$seeds" $(seeds_for "$name")
  if [ -d "$reg" ] && [ -n "$(ls -A "$reg")" ]; then
    "$bin" "$reg"/* >"$WORK/$name-regressions.log" 2>&1 || {
      echo "fuzz $name: a kept regression input fails again:" >&2; tail -n 30 "$WORK/$name-regressions.log" >&2; return 1; }
  fi
  if "$bin" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$art" "$corpus" "$seeds" >"$WORK/$name.log" 2>&1; then
    local execs speed
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$WORK/$name.log" | grep -o '[0-9]*$' || echo 0)
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$WORK/$name.log" | grep -o '[0-9]*$' || echo 0)
    echo "fuzz $name: ${execs} executions in ${SECONDS_EACH} s (${speed}/s), no crash"
  else
    mkdir -p "$reg"
    cp "$art"* "$reg"/ 2>/dev/null || true
    echo "fuzz $name: CRASH (input kept in $reg):" >&2
    grep -E 'ERROR|runtime error|SUMMARY|#[0-9]+ 0x' "$WORK/$name.log" | head -n 25 >&2
    return 1
  fi
}
status=0
JOBS_AT_ONCE=${FUZZ_JOBS:-1}
pids=()
for n in "${NAMES[@]}"; do
  run_one "$n" & pids+=($!)
  if [ ${#pids[@]} -ge "$JOBS_AT_ONCE" ]; then wait "${pids[0]}" || status=1; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
