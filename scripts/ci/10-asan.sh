#!/usr/bin/env bash
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Warnings fail this build: the native target's -Werror build. The benchmarks
# are built (and their code checked) once, by the README's test command. A
# process costs half a CPU-second here (the leak check at its exit, mostly):
# the cases run in shards of many each.
BUILD_DIR=build-asan DM_SANITIZE=address,undefined DM_WERROR=ON DM_BUILD_BENCH=OFF DM_TEST_SHARDS=auto \
  bash scripts/test.sh
