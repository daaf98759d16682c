#!/usr/bin/env bash
# Sets up, builds and runs every test. BUILD_DIR and DM_SANITIZE select a variant;
# DM_WERROR=ON makes warnings fail the build, DM_BUILD_BENCH=OFF leaves the
# benchmarks out, DM_DEBUG_INFO=lines|none makes less debug information (see
# CMakeLists.txt). CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit
# the jobs (default: every core). DM_TEST_SHARDS=N runs the test cases in N
# processes (gtest shards), =auto in four per job; unset, each case runs in a
# process of its own, which is cheap natively and names each case to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
SAY_TAG=test; source scripts/say.sh
source scripts/shards.sh
bash scripts/setup.sh
dir=${BUILD_DIR:-build}
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
shards=$(test_shards "$jobs")
say "configure $dir (${DM_SANITIZE:-no sanitizer}, RelWithDebInfo${DM_WERROR:+, -Werror}, $(shards_said "$shards"))"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDM_SANITIZE="${DM_SANITIZE:-}" \
  -DDM_WERROR="${DM_WERROR:-OFF}" -DDM_BUILD_BENCH="${DM_BUILD_BENCH:-ON}" -DDM_TEST_SHARDS="$shards" >/dev/null
say "build $dir: the plug-in, the demo host and the tests; [done/total] steps follow"
build "$dir"
say "run the tests of $dir with ctest, $jobs at a time; [done/total] per test"
t=$SECONDS c=$(cpu_seconds)
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
say "tests of $dir passed in $((SECONDS - t)) s wall, $(($(cpu_seconds) - c)) s CPU, $(cases_run "$dir") gtest cases run"
