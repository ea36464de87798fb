#!/usr/bin/env bash
# The one test command: installs what a fresh Debian 12 machine lacks, then
# builds and tests the native module, the same under the sanitizers, the
# 32-bit Windows module under wine, and runs the fuzzers for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

# ---- Packages ---------------------------------------------------------------
packages=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev liberfa-dev
          libncurses-dev tmux clang libclang-rt-14-dev
          g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32 zip unzip locales python3 dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  # Through env: sudo resets the environment, so a variable set before it
  # would not reach apt-get.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

run_preset() {
  local preset=$1
  echo "== $preset: configure, build, test"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

run_preset release
run_preset asan
run_preset win32

if [ -x fuzz/run.sh ]; then
  echo "== fuzz: short runs"
  fuzz/run.sh --short
fi

echo "== all tests passed"
