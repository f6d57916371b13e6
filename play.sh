#!/usr/bin/env bash
# Set up, build and start the game on its embedded defaults.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh >/dev/null
exec ./build/brindlehop "$@"
