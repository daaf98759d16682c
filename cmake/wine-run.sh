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
  # The prefix's own home, where ALSA finds a null sound device: Wine's
  # multimedia mixer and Core Audio then have a device for the mixer tests.
  export HOME=$prefix/home
  if [ ! -f "$HOME/.asoundrc" ]; then
    mkdir -p "$HOME"
    asoundrc=$(mktemp "$HOME/.asoundrc.XXXXXX")
    printf 'pcm.!default { type null }\n' >"$asoundrc"
    mv -f "$asoundrc" "$HOME/.asoundrc"
  fi
  # Without a display Wine makes no window unless its graphics driver is the
  # null one (the older mixer's hidden window needs one); a marker says it is set.
  if [ ! -f "$prefix/system.reg" ] || [ ! -f "$prefix/.null-graphics" ]; then
    mkdir -p "$prefix"
    # One maker at a time; the prefix's services start away from the runner's
    # output pipes, which a runner waits on until every holder has closed them.
    (
      flock 9
      [ -f "$prefix/system.reg" ] || wine wineboot --init </dev/null >/dev/null 2>&1
      if [ ! -f "$prefix/.null-graphics" ]; then
        WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1 &&
          touch "$prefix/.null-graphics"
      fi
    ) 9>"$prefix.lock"
  fi
fi
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
