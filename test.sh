#!/usr/bin/env bash
# Set up, build and run every test. The test build treats warnings as errors and requires
# the test framework (a plain game build needs neither).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
CMAKE_ARGS="-DBRINDLEHOP_TESTS=ON -DBRINDLEHOP_WERROR=ON${CMAKE_ARGS:+ $CMAKE_ARGS}" ./scripts/build.sh
ctest --test-dir build --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
