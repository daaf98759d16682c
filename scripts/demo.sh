#!/usr/bin/env bash
# Sets up, builds and runs the demo host against the simulated base.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target demo_host dm_plugin
./build/demo_host "$@"
