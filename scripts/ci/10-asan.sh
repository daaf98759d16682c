#!/usr/bin/env bash
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Warnings fail this build: the native target's -Werror build.
BUILD_DIR=build-asan DM_SANITIZE=address,undefined DM_WERROR=ON bash scripts/test.sh
