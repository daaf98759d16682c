#!/usr/bin/env bash
# Sets up, builds and runs every test. BUILD_DIR and DM_SANITIZE select a variant.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${BUILD_DIR:-build}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDM_SANITIZE="${DM_SANITIZE:-}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
