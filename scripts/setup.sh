#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop game need.
# Idempotent: prints nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev zlib1g-dev libcurl4-openssl-dev libxxhash-dev libsodium-dev libzip-dev libcpp-httplib-dev libicu-dev
  postgresql-15 postgresql-client-15 libpq-dev
  fonts-noto-cjk xvfb xauth python3
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: cannot install packages: not root and no sudo. Install as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -qq >/tmp/brindlehop-apt.log 2>&1 ||
   ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >>/tmp/brindlehop-apt.log 2>&1; then
  echo "setup: apt-get could not install the packages; see /tmp/brindlehop-apt.log" >&2
  tail -n 20 /tmp/brindlehop-apt.log >&2 || true
  exit 1
fi
echo "setup: done"
