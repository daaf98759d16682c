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

# Wine's output goes to files, never straight to the caller's pipes: the first
# process that makes a window (the older mixer's hidden one) while no desktop
# runs starts explorer.exe /desktop, which inherits its stderr and lives on
# while any process uses the desktop. On ctest's pipe, ctest waited for it
# after the test had passed, until the test's timeout.
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out" "$out.err" "$out.hung"' EXIT

# One test or one suite of the suite (--gtest_filter=...), or one shard of it
# (GTEST_SHARD_INDEX of GTEST_TOTAL_SHARDS): a process whose
# output holds gtest's summary with no failure ("[  PASSED  ] 1 test." or
# "[  PASSED  ] N tests.", no "[  FAILED  ]" line) and that is still there
# DM_EXIT_GRACE seconds later hangs in its exit under Wine, after its tests
# passed. It is ended and run once more; a second hang, like any failure, fails
# the test. Each such run is named on stderr with the state of the threads it
# still had and, when DM_EXIT_HANG_LOG names a file, written there too (its
# name on a line, its threads on indented lines below).
filter=""
for arg in "$@"; do
  case $arg in --gtest_filter=*) filter=${arg#--gtest_filter=} ;; esac
done
if [ -n "${GTEST_TOTAL_SHARDS:-}" ]; then filter="shard ${GTEST_SHARD_INDEX:-0} of $GTEST_TOTAL_SHARDS"; fi
if [ -z "$filter" ]; then
  # Any other program (the test listing, the demo host): its output as it gave it.
  rc=0
  wine "$@" >"$out" 2>"$out.err" </dev/null || rc=$?
  cat "$out"
  cat "$out.err" >&2
  exit "$rc"
fi

grace=${DM_EXIT_GRACE:-20}

passed() { grep -Eq '^\[  PASSED  \] [0-9]+ tests?\.' "$out" && ! grep -q '^\[  FAILED  \]' "$out"; }
# nap SECONDS: a sleep that a TERM to this shell ends at once, leaving no child.
nap() {
  sleep "$1" &
  napping=$!
  wait "$napping" || true
}
# The threads of a hung process: name, state and where the kernel holds each.
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '  thread %s %s state %s wchan %s\n' "${t##*/}" "$(cat "$t/comm" 2>/dev/null)" \
      "$(cut -d' ' -f3 "$t/stat" 2>/dev/null)" "$(cat "$t/wchan" 2>/dev/null)"
  done
}
# Runs beside the test process with none of the runner's output: the runner's
# reader (ctest) waits for every holder of its pipe.
watch() {
  local pid=$1
  napping=""
  trap '[ -z "$napping" ] || kill "$napping" 2>/dev/null; exit 0' TERM
  # Once a second: most tests are over before the first look.
  while nap 1 && kill -0 "$pid" 2>/dev/null; do
    if passed; then
      nap "$grace"
      if kill -0 "$pid" 2>/dev/null && passed; then
        threads "$pid" >"$out.hung"
        kill -KILL "$pid" 2>/dev/null
      fi
      return 0
    fi
  done
}
run_once() {
  rm -f "$out.hung"
  wine "$@" >"$out" 2>&1 &
  local pid=$! rc=0
  watch "$pid" </dev/null >/dev/null 2>&1 &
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
  echo "[wine-run] $filter passed, then its process did not end within ${grace} s: ended, run once more; its threads then:" >&2
  cat "$out.hung" >&2
  if [ -n "${DM_EXIT_HANG_LOG:-}" ]; then printf '%s\n%s\n' "$filter" "$(cat "$out.hung")" >>"$DM_EXIT_HANG_LOG"; fi
  rc=0
  run_once "$@" || rc=$?
  if ((rc == 200)); then
    echo "[wine-run] $filter hung at its exit again: failed; its threads then:" >&2
    cat "$out.hung" >&2
    exit 1
  fi
fi
exit "$rc"
