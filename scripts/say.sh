# Sourced by the scripts: say TEXT prints "[tag hh:mm:ss] TEXT", the tag being
# the script's SAY_TAG; every stage says what it starts before it starts it.
say() { printf '[%s %s] %s\n' "${SAY_TAG:-run}" "$(date -u +%H:%M:%S)" "$*"; }

# build ARGS: cmake --build ARGS, taking its turn when .ci/run runs the stages
# side by side: it starts once the build before it has fewer steps left than
# half the machine's cores, or has ended (the file DM_BUILD_AFTER exists), and
# marks the same of itself (touches DM_BUILD_TAIL), so that each build fills
# the cores that the tail of the one before leaves idle. Half, not all: two
# builds' compilers at once must fit in memory (an ASan batch takes 1 GB).
# DM_BUILD_NICE lowers the build's priority, so that those tail steps, which
# the earlier stage's tests wait for, keep their cores. DM_BUILD_DONE is
# touched at the end.
build() {
  if [ -n "${DM_BUILD_AFTER:-}" ] && [ ! -e "$DM_BUILD_AFTER" ]; then
    say "waits for the build before it to reach its last jobs ($(basename "$DM_BUILD_AFTER" .tail))"
    while [ ! -e "$DM_BUILD_AFTER" ]; do sleep 1; done
  fi
  local rc=0 t=$SECONDS c
  c=$(cpu_seconds)
  if [ -n "${DM_BUILD_TAIL:-}" ]; then
    nice -n "${DM_BUILD_NICE:-0}" cmake --build "$@" | mark_tail "$DM_BUILD_TAIL" && rc=${PIPESTATUS[0]} ||
      rc=${PIPESTATUS[0]}
    touch "$DM_BUILD_TAIL"
  else
    cmake --build "$@" || rc=$?
  fi
  if [ -n "${DM_BUILD_DONE:-}" ]; then touch "$DM_BUILD_DONE"; fi
  ((rc != 0)) || say "built in $((SECONDS - t)) s wall, $(($(cpu_seconds) - c)) s CPU"
  return "$rc"
}

# mark_tail FILE: passes ninja's output through and touches FILE at the first
# "[done/total]" with fewer steps left than half the cores (ninja, writing to a
# pipe, counts a step done when it ends). The steps that check the build file
# first (the source globs, CMake's rerun) count apart: not those.
mark_tail() {
  local cores line marked=0
  cores=$(nproc)
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if ((!marked)) && [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\ (.*)$ ]] &&
      [[ ${BASH_REMATCH[3]} != Re-checking\ globbed* && ${BASH_REMATCH[3]} != Re-running\ CMake* ]] &&
      ((2 * (BASH_REMATCH[2] - BASH_REMATCH[1]) < cores)); then
      say "fewer steps left than half the cores: the next build may start"
      touch "$1"
      marked=1
    fi
  done
}

# The CPU seconds (user + sys) of the commands this script has run and waited
# for so far ($$ is the script's shell, in a command substitution too).
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($16 + $17) / hz }' "/proc/$$/stat"
}
