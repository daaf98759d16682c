#!/usr/bin/env bash
# Installs what the native build needs on a Debian machine, where it is missing.
set -euo pipefail
SAY_TAG=setup; source "$(dirname "$0")/say.sh"
pkgs=(cmake ninja-build g++ clang libboost-dev libboost-thread-dev libboost-date-time-dev libboost-system-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  say "installing with apt-get: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
