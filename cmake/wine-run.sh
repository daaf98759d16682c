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

# One test of the suite (--gtest_filter=NAME): a process that has printed its
# PASSED line and is still there DM_EXIT_GRACE seconds later hangs in its exit
# under Wine, after the test itself passed. It is ended and the test runs once
# more; a second hang, like any failure, fails the test. Each such test is
# named on stderr and, when DM_EXIT_HANG_LOG names a file, listed there.
test=""
for arg in "$@"; do
  case $arg in --gtest_filter=*) test=${arg#--gtest_filter=} ;; esac
done
[ -n "$test" ] || exec wine "$@"

grace=${DM_EXIT_GRACE:-20}
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out" "$out.hung"' EXIT
run_once() {
  rm -f "$out.hung"
  wine "$@" >"$out" 2>&1 &
  local pid=$! rc=0
  (
    while kill -0 "$pid" 2>/dev/null; do
      if grep -q '^\[  PASSED  \] 1 test\.' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; then
        sleep "$grace"
        if kill -0 "$pid" 2>/dev/null; then
          touch "$out.hung"
          kill -KILL "$pid" 2>/dev/null
        fi
        break
      fi
      sleep 1
    done
  ) &
  local watcher=$!
  wait "$pid" || rc=$?
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  cat "$out"
  if [ -e "$out.hung" ]; then return 200; fi
  return "$rc"
}
rc=0
run_once "$@" || rc=$?
if ((rc == 200)); then
  echo "[wine-run] $test passed, then its process did not end within ${grace} s: ended, run once more" >&2
  if [ -n "${DM_EXIT_HANG_LOG:-}" ]; then echo "$test" >>"$DM_EXIT_HANG_LOG"; fi
  rc=0
  run_once "$@" || rc=$?
  if ((rc == 200)); then
    echo "[wine-run] $test hung at its exit again: failed" >&2
    exit 1
  fi
fi
exit "$rc"
