#!/usr/bin/env bash
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Warnings fail this build: the native target's -Werror build. The benchmarks
# are built (and their code checked) once, by the README's test command.
BUILD_DIR=build-asan DM_SANITIZE=address,undefined DM_WERROR=ON DM_BUILD_BENCH=OFF bash scripts/test.sh
