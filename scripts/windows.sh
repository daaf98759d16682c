#!/usr/bin/env bash
# Builds the 32-bit Windows DLL with mingw-w64 and runs the whole test suite on it
# under Wine, in a fresh Wine prefix that the run creates and removes.
# BUILD_DIR selects the build folder (default build-win32).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-windows.sh
dir=${BUILD_DIR:-build-win32}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/dm-wine.XXXXXX")
export WINEPREFIX=$scratch/prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# One wineserver for the whole run, so each test process does not start its own.
# The prefix's own services start here, away from the build's and ctest's output
# pipes: a runner waits for every process that holds its pipe open.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >"$scratch/wineserver.log" 2>&1
wine wineboot --init </dev/null >"$scratch/wineboot.log" 2>&1

cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
