#!/usr/bin/env bash
# The exchange and scale figures, in one run of about a minute: an exchange
# against the floor measured with it (median and p99), 32 devices against one
# (and the other topologies, and the lock's own floor), the connected-device
# facade's added cost per getter, and the input path per 64-byte fragment.
# The banner gives the machine's load. Pin it to cores with taskset if the
# machine is shared, e.g. `taskset -c 11-14 bash bench/scale.sh`.
#
#   bash bench/scale.sh [build directory, default build] [more dm_bench options]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build=$1
    shift
fi
exec "$build/dm_bench" \
    --benchmark_filter='^(BM_SettingReadThroughFacadeToFloor|BM_ManyRequesters/|BM_FloorFairLockHandOvers|BM_ConnectedFacadeGetterAddedCost|BM_ZTInputPerFragment)' \
    "$@"
