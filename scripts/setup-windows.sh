#!/usr/bin/env bash
# Installs what the Windows build needs on a Debian machine, where it is missing:
# the i686 mingw-w64 compilers (posix thread model: std::thread and std::mutex),
# Wine for 32-bit programs, GoogleTest's sources and the Boost headers.
set -euo pipefail
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

pkgs=(cmake ninja-build g++-mingw-w64-i686-posix wine wine32:i386 googletest libboost1.74-dev xz-utils)
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "[setup-windows $(date -u +%H:%M:%S)] adding the i386 architecture (for 32-bit Wine)"
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  need_update=1
fi
if ((need_update)); then
  $SUDO apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "[setup-windows $(date -u +%H:%M:%S)] installing with apt-get: ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
