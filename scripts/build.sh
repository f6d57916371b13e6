#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR). The configuration is BUILD_TYPE plus
# CMAKE_ARGS: when either differs from the last configure, the cache is dropped and the
# tree configured afresh, so no earlier value lingers.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
CONFIG="BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} CMAKE_ARGS=${CMAKE_ARGS:-}"
STAMP="$BUILD_DIR/.brindlehop-configure"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || [ "$(cat "$STAMP" 2>/dev/null)" != "$CONFIG" ]; then
  rm -f "$BUILD_DIR/CMakeCache.txt" "$STAMP"
  GEN=()
  command -v ninja >/dev/null 2>&1 && GEN=(-G Ninja)
  # A tree first configured with another generator keeps it (cmake refuses to switch).
  [ -f "$BUILD_DIR/Makefile" ] && [ ! -f "$BUILD_DIR/build.ninja" ] && GEN=()
  # shellcheck disable=SC2086  # CMAKE_ARGS is a list of words
  cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${CMAKE_ARGS:-} >/dev/null
  echo "$CONFIG" >"$STAMP"
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
