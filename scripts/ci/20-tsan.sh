#!/usr/bin/env bash
# The whole suite under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# A process costs a quarter of a CPU-second here (gtest registering every case
# under instrumentation): the cases run in shards of many each.
BUILD_DIR=build-tsan DM_SANITIZE=thread DM_WERROR=ON DM_BUILD_BENCH=OFF DM_TEST_SHARDS=auto bash scripts/test.sh
