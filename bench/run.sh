#!/usr/bin/env bash
# The performance table: every target with its figure, met or missed, and for each missed
# one its measured reason (the largest parts of a callgrind profile of the same work).
#   bench/run.sh [--before REV]
# Builds an optimised variant (OPT_DIR) and a Debug one (DBG_DIR) of this tree; profiles the
# measured frames under callgrind while the other builds run (instruction counts do not
# depend on the load); then, on a machine left alone, runs the benchmark programs and the
# desktop game (offscreen, software renderer, --stats), and replays every fixture of
# tests/fixtures/replays/ with both variants. With --before REV, REV's game is built with
# this tree's bench sources and OPT_DIR's build type in a temporary git worktree under /work
# (one build directory, removed afterwards) and measured in the same run, right after this
# tree's programs; the replay fixtures and the clear certificates must then hash the same on
# both. Prints the table and writes it as JSON (OUT). 10 to 15 minutes on 15 idle cores; not part
# of ./test.sh.
#   OPT_DIR (build-release), DBG_DIR (build-debug; empty: no Debug variant, the fixtures are then
#   checked against the committed hashes only), OUT (OPT_DIR/bench-results.json),
#   JOBS (all cores), DESKTOP_SCENE (the heaviest stage, Bounus_1), DESKTOP_FRAMES (600),
#   PROFILE=0 skips the profiles (no reasons then).
# Exits 1 when a replay hash differs between the variants, from the committed one or
# between REV and this tree.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BEFORE=
while [ $# -gt 0 ]; do
  case $1 in
    --before) [ $# -ge 2 ] || { echo "bench/run.sh: --before needs a revision" >&2; exit 2; }
              BEFORE=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) echo "usage: bench/run.sh [--before REV]" >&2; exit 2 ;;
  esac
done
OPT_DIR=${OPT_DIR:-build-release}
DBG_DIR=${DBG_DIR-build-debug}
OUT=${OUT:-$OPT_DIR/bench-results.json}
JOBS=${JOBS:-$(nproc)}
PROFILE=${PROFILE:-1}
DESKTOP_SCENE=${DESKTOP_SCENE:-content/packages/stage/bounus1/scenes/Bounus_1.json}
DESKTOP_FRAMES=${DESKTOP_FRAMES:-600}
# Played, not idle: OK at frame 30, then a knob pull a second, so the camera follows the climb
# (540x960 touches; empty DESKTOP_INPUT= measures the idle stage).
DESKTOP_INPUT=${DESKTOP_INPUT-bench/desktop_played.json}
desktop_input=()
[ -n "$DESKTOP_INPUT" ] && desktop_input=(--input "$(realpath "$DESKTOP_INPUT")")
FIXTURES=tests/fixtures/replays
PROGRAMS="brindlehop physics_bench stage_bench verify_bench"
if [ -n "$BEFORE" ]; then
  BEFORE_REV=$(git rev-parse --verify --quiet "$BEFORE^{commit}") ||
    { echo "bench/run.sh: $BEFORE is not a revision" >&2; exit 2; }
fi
command -v valgrind >/dev/null || PROFILE=0

work=$(mktemp -d)
before_tree=
cleanup() {
  # Background profiles first, then the temporary worktree and its build.
  jobs -p | xargs -r kill 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "$before_tree" ]; then
    git -C "$ROOT" worktree remove --force "$before_tree" 2>/dev/null || rm -rf "$before_tree"
    git -C "$ROOT" worktree prune
  fi
  rm -rf "$work"
}
trap cleanup EXIT
start=$(date +%s)
step() { echo "== $(( $(date +%s) - start )) s: $*"; }

build() {  # source-dir build-dir build-type jobs targets...
  local src=$1 dir=$2 type=$3 jobs=$4
  shift 4
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DBRINDLEHOP_BENCHMARKS=ON \
      -DBRINDLEHOP_TESTS=OFF >/dev/null
  fi
  ninja -C "$dir" -j "$jobs" "$@" >"$work/build-$(basename "$dir").log" 2>&1 ||
    { tail -20 "$work/build-$(basename "$dir").log" >&2; return 1; }
}

step "building the optimised variant in $OPT_DIR"
build . "$OPT_DIR" Release "$JOBS" $PROGRAMS

# Callgrind counts instructions, so the profiles run beside the remaining builds.
profiles=()
if [ "$PROFILE" = 1 ]; then
  step "profiling the measured frames (callgrind, in the background)"
  cg() {  # name program args...
    local name=$1
    shift
    valgrind --tool=callgrind --toggle-collect='bh::bench::MeasuredStep*' \
      --callgrind-out-file="$work/$name.cg" "$@" >"$work/$name.cg.log" 2>&1
  }
  cg walkers "$OPT_DIR/physics_bench" --benchmark_filter='BM_EnemyFrameVsBare/200$' --benchmark_min_time=1 &
  cg tower120 "$OPT_DIR/stage_bench" --benchmark_filter='BM_TowerFrameVsBare/120/' &
  cg tower1600 "$OPT_DIR/stage_bench" --benchmark_filter='BM_TowerFrameVsBare/1600/' &
  # The desktop frame (its drawing and present happen in the world's step).
  SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software valgrind --tool=callgrind --toggle-collect='bh::World::Step*' \
    --callgrind-out-file="$work/desktop.cg" "$OPT_DIR/brindlehop" --scene "$DESKTOP_SCENE" --stats \
    --frames 120 "${desktop_input[@]}" >"$work/desktop.cg.log" 2>&1 &
  profiles=(walkers="$work/walkers.cg" tower120="$work/tower120.cg" tower1600="$work/tower1600.cg"
            desktop="$work/desktop.cg")
fi
build_jobs=$JOBS
[ "$PROFILE" = 1 ] && build_jobs=$(( JOBS > 8 ? JOBS - 4 : (JOBS + 1) / 2 ))

if [ -n "$DBG_DIR" ]; then
  step "building the Debug variant in $DBG_DIR"
  build . "$DBG_DIR" Debug "$build_jobs" brindlehop
fi

BEFORE_DIR=
if [ -n "$BEFORE" ]; then
  before_tree=$(mktemp -d /work/.bench-before.XXXXXX)
  rmdir "$before_tree"
  git worktree add --detach "$before_tree" "$BEFORE_REV" >/dev/null 2>&1
  # The same benchmarks on both sides: this tree's bench sources over REV's.
  rm -f "$before_tree"/bench/*.cpp "$before_tree"/bench/*.h
  cp bench/*.cpp bench/*.h "$before_tree/bench/"
  BEFORE_DIR=$before_tree/build
  step "building $BEFORE ($(git rev-parse --short "$BEFORE_REV")) with this tree's bench sources in $before_tree"
  # The same build type as this tree's side, so that only the sources differ. A bench
  # program that does not build against REV is left out of the before side.
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$OPT_DIR/CMakeCache.txt")
  build "$before_tree" "$BEFORE_DIR" "${type:-Release}" "$build_jobs" -k 0 $PROGRAMS ||
    echo "some programs did not build at $BEFORE; their before figures are missing" >&2
fi

if [ ${#profiles[@]} -gt 0 ]; then
  step "waiting for the profiles"
  wait
  python3 bench/profile_shares.py "$work/profiles.json" "${profiles[@]}" --watch b2World::Step
fi

# side: "after" (this tree) or "before"; dir: its build directory.
run_benchmarks() {  # side dir
  local side=$1 dir=$2
  [ -x "$dir/physics_bench" ] && "$dir/physics_bench" --benchmark_out="$work/$side-physics.json" \
    --benchmark_out_format=json >&2
  [ -x "$dir/stage_bench" ] && "$dir/stage_bench" --benchmark_filter='-BM_EndlessMemory' \
    --benchmark_out="$work/$side-stage.json" --benchmark_out_format=json >&2
  # Resident memory is per process: the climb gets one of its own.
  [ -x "$dir/stage_bench" ] && "$dir/stage_bench" --benchmark_filter='BM_EndlessMemory' \
    --benchmark_out="$work/$side-endless.json" --benchmark_out_format=json >&2
  [ -x "$dir/verify_bench" ] && "$dir/verify_bench" --benchmark_out="$work/$side-verify.json" \
    --benchmark_out_format=json >&2
  # The desktop frame: offscreen window, software renderer, played by DESKTOP_INPUT.
  [ -x "$dir/brindlehop" ] && { SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software "$dir/brindlehop" \
    --scene "$DESKTOP_SCENE" --stats --frames "$DESKTOP_FRAMES" "${desktop_input[@]}" 2>&1 | grep '^stats:' >"$work/$side-desktop.txt" || true; }
  return 0
}
step "running the benchmarks (leave the machine alone)"
run_benchmarks after "$OPT_DIR"
[ -n "$BEFORE_DIR" ] && run_benchmarks before "$BEFORE_DIR"

step "replaying the fixtures and certificates"
# One JSON line a replay: its hash with each program (debug for fixtures only, before with --before).
replay_one() {  # kind file expected
  local h release debug= before=
  h() { "$1" replay "$2" 2>/dev/null | sed -n 's/.*"hash":"\([0-9a-f]*\)".*/\1/p' | head -1; }
  release=$(h "$OPT_DIR/brindlehop" "$2")
  [ "$1" = fixture ] && [ -n "$DBG_DIR" ] && debug=$(h "$DBG_DIR/brindlehop" "$2")
  [ -n "$BEFORE_DIR" ] && before=$(h "$BEFORE_DIR/brindlehop" "$2")
  printf '{"kind": "%s", "file": "%s", "expected": "%s", "release": "%s", "debug": "%s", "before": "%s"}\n' \
    "$1" "$(basename "$2")" "$3" "$release" "$debug" "$before"
}
export -f replay_one
export OPT_DIR DBG_DIR BEFORE_DIR
{
  for f in "$FIXTURES"/*.replay.json; do
    name=$(basename "$f")
    printf 'fixture %s %s\n' "$f" "$(sed -n "s/.*\"$name\": *\"\([0-9a-f]*\)\".*/\1/p" "$FIXTURES/hashes.json")"
  done
  [ -z "$BEFORE_DIR" ] || for f in content/certificates/*.replay.json; do printf 'certificate %s -\n' "$f"; done
} | xargs -P "$JOBS" -L 1 bash -c 'replay_one "$@"' _ >"$work/replays.jsonl"

echo
args=("$OUT" --replays "$work/replays.jsonl" --after "$work"/after-*.json)
[ -n "$DESKTOP_INPUT" ] && args+=(--desktop-input "$(basename "$DESKTOP_INPUT")")
[ -s "$work/after-desktop.txt" ] && args+=(--desktop "$work/after-desktop.txt")
[ -f "$work/profiles.json" ] && args+=(--profiles "$work/profiles.json")
if [ -n "$BEFORE_DIR" ]; then
  args+=(--before-name "$BEFORE ($(git rev-parse --short "$BEFORE_REV"))")
  # A replay changed by the content alone is not the program's doing: say when content/ differs.
  changed=$(git diff --name-only "$BEFORE_REV" -- content | wc -l)
  [ "$changed" -gt 0 ] && args+=(--before-content-differs "$changed")
  compgen -G "$work/before-*.json" >/dev/null && args+=(--before "$work"/before-*.json)
  [ -s "$work/before-desktop.txt" ] && args+=(--before-desktop "$work/before-desktop.txt")
fi
status=0
python3 bench/bench_table.py "${args[@]}" || status=$?
step "done; table written to $OUT"
exit $status
