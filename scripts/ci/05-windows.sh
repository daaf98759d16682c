#!/usr/bin/env bash
# The i686 Windows DLL and the whole suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/windows.sh
