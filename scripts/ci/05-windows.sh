#!/usr/bin/env bash
# The i686 Windows DLL and the whole suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Warnings fail this build: the Windows target's -Werror build.
DM_WERROR=ON bash scripts/windows.sh
