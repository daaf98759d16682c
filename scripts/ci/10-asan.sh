#!/usr/bin/env bash
# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=build-asan DM_SANITIZE=address,undefined bash scripts/test.sh
