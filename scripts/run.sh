#!/usr/bin/env bash
# The one run command: installs what a fresh Debian 12 machine lacks to build
# and run the converter (compiler, CMake, ncurses), builds the module and the
# terminal host without tests or benchmarks (the run preset, build/run), and
# starts the converter in this terminal. Nothing changed: it starts at once.
# Arguments go to zentrovel (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# ---- Packages ---------------------------------------------------------------
packages=(cmake make g++ libncurses-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Through env: sudo resets the environment.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ---- Build --------------------------------------------------------------------
# Quiet: one line of progress, and the whole log when something fails.
build=build/run
log=$(mktemp "${TMPDIR:-/tmp}/zentrovel-build.XXXXXX")
trap 'rm -f "$log"' EXIT
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset run > "$log" 2>&1 || { cat "$log" >&2; echo "== configuring failed" >&2; exit 1; }
fi
progress() {
  local line shown=""
  while IFS= read -r line; do
    echo "$line" >> "$log"
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      shown="== building zentrovel: ${BASH_REMATCH[1]}%"
      [ -t 2 ] && printf '\r%s' "$shown" >&2
    fi
  done
  if [ -n "$shown" ] && [ -t 2 ]; then printf '\r\033[K' >&2; fi
}
if ! cmake --build --preset run -j "$(nproc 2>/dev/null || echo 2)" 2>&1 | progress; then
  cat "$log" >&2
  echo "== building failed" >&2
  exit 1
fi
[ -x "$build/hosts/console/zentrovel" ] || { cat "$log" >&2; echo "== zentrovel was not built (is libncurses-dev installed?)" >&2; exit 1; }

# ---- Run ----------------------------------------------------------------------
# The build places the module, its language files and yearly.plt beside
# zentrovel, where it looks first.
trap - EXIT
rm -f "$log"
exec "$build/hosts/console/zentrovel" "$@"
