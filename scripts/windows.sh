#!/usr/bin/env bash
# Builds the 32-bit Windows DLL with mingw-w64 and runs the whole test suite on it
# under Wine, in a fresh Wine prefix that the run creates and removes.
# BUILD_DIR selects the build folder (default build-win32); DM_WERROR=ON makes
# warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
SAY_TAG=windows; source scripts/say.sh
source scripts/shards.sh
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
say "start a Wine prefix for this run in $WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >"$scratch/wineserver.log" 2>&1
wine wineboot --init </dev/null >"$scratch/wineboot.log" 2>&1
# As the runner gives its own prefix (cmake/wine-run.sh): the null graphics
# driver, so that windows can be made without a display (the multimedia
# mixer's hidden window), and a home whose ALSA null device gives Wine's mixers
# a device to attach to.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >"$scratch/reg.log" 2>&1
# The desktop keeps the driver it started with: start the prefix's services again.
wineserver -k
wineserver -w
wineserver -p </dev/null >>"$scratch/wineserver.log" 2>&1
wine wineboot </dev/null >>"$scratch/wineboot.log" 2>&1
winehome=$scratch/home
mkdir -p "$winehome"
printf 'pcm.!default { type null }\n' >"$winehome/.asoundrc"

jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# A Wine process costs a good part of a second to start and end: the cases run
# in shards of many each (DM_TEST_SHARDS=0 gives each its own process again).
shards=$(DM_TEST_SHARDS=${DM_TEST_SHARDS:-auto} test_shards "$jobs")
say "configure $dir (mingw-w64 i686, $(shards_said "$shards"); the first time, this fetches Boost.Thread's sources)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDM_WERROR="${DM_WERROR:-OFF}" -DDM_TEST_SHARDS="$shards" >/dev/null
listing=""
((shards > 0)) || listing=" (listing the tests runs them under Wine)"
say "build $dir: the DLL, the demo host and the tests$listing; [done/total] steps follow"
build "$dir"
# One desktop for the whole run, its output in the scratch folder: without it
# the first test that makes a window starts Wine's desktop process (explorer.exe
# /desktop), which takes that test's stderr and ends soon after the last
# process that uses it, to be started again by the next. A program with a
# window keeps it up until the prefix ends.
HOME=$winehome wine notepad </dev/null >"$scratch/desktop.log" 2>&1 &
say "run the tests of $dir under Wine with ctest, $jobs at a time; [done/total] per test"
# Each test runs once. The runner (cmake/wine-run.sh) still ends a test process
# (a case, or a shard of them) that lives on well after printing its summary
# with no failure and runs that test once more; the tests that needed it are
# named here, with the threads their process still had.
hangs=$scratch/exit-hangs
: >"$hangs"
rc=0
t=$SECONDS c=$(cpu_seconds)
HOME=$winehome DM_EXIT_HANG_LOG=$hangs ctest --test-dir "$dir" --output-on-failure -j "$jobs" || rc=$?
say "tests of $dir ran in $((SECONDS - t)) s wall, $(($(cpu_seconds) - c)) s CPU (Wine's server apart), $(cases_run "$dir") gtest cases run"
if [ -s "$hangs" ]; then
  say "passed, then hung at their exit (ended and run once more): $(grep -v '^ ' "$hangs" | sort | tr '\n' ' ')"
  cat "$hangs"
fi
# Wine's server runs on its own, outside this script's children: its CPU time
# is not in the stage's count, so it is said here.
server=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
for pid in $(pgrep '^wineserver' || true); do
  if [ "$(basename "$(readlink "/proc/$pid/cwd" 2>/dev/null)")" = "$server" ]; then
    say "Wine's server for this run used $(awk -v t="$(getconf CLK_TCK)" '{printf "%.0f s CPU (user %.0f + sys %.0f)", ($14 + $15) / t, $14 / t, $15 / t}' "/proc/$pid/stat")"
  fi
done
((rc == 0)) || exit "$rc"
say "tests of $dir passed under Wine"
