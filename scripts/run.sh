#!/usr/bin/env bash
# The one run command: installs what a fresh Debian 12 machine lacks, builds
# the module and the terminal host (the release preset), and starts the
# converter in this terminal. Arguments go to zentrovel (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# ---- Packages ---------------------------------------------------------------
# The compiler and CMake, ncurses (wide characters) for the host, and what
# configuring the release preset looks for: its tests and benchmarks.
packages=(cmake make g++ libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev liberfa-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Through env: sudo resets the environment, so a variable set before it
  # would not reach apt-get.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ---- Build --------------------------------------------------------------------
echo "== building the module and zentrovel (release preset)"
cmake --preset release > /dev/null
cmake --build --preset release --target zentrovel Zentrovel -j "$(nproc 2>/dev/null || echo 2)"

# ---- Run ----------------------------------------------------------------------
# The build places the module, its language files and yearly.plt beside
# zentrovel, where it looks first.
exec build/release/hosts/console/zentrovel "$@"
