#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest and the test listing. Without a
# WINEPREFIX of the caller's, the prefix is PREFIX, inside the build folder
# (never ~/.wine), made on first use.
#   wine-run.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
prefix=$1
shift
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$prefix WINEARCH=win32
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}  # no Mono or Gecko installer prompts
  if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    # One maker at a time; the prefix's services start away from the runner's
    # output pipes, which a runner waits on until every holder has closed them.
    (
      flock 9
      [ -f "$prefix/system.reg" ] || wine wineboot --init </dev/null >/dev/null 2>&1
    ) 9>"$prefix.lock"
  fi
fi
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
