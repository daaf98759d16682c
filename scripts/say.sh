# Sourced by the scripts: say TEXT prints "[tag hh:mm:ss] TEXT", the tag being
# the script's SAY_TAG; every stage says what it starts before it starts it.
say() { printf '[%s %s] %s\n' "${SAY_TAG:-run}" "$(date -u +%H:%M:%S)" "$*"; }

# build ARGS: cmake --build ARGS, taking its turn when .ci/run runs the stages
# side by side: it starts once the build before it is done (the file
# DM_BUILD_AFTER exists) and marks its own end (touches DM_BUILD_DONE), so that
# each build has every core while the stages before it run their tests.
build() {
  if [ -n "${DM_BUILD_AFTER:-}" ] && [ ! -e "$DM_BUILD_AFTER" ]; then
    say "waits for the build before it to end ($(basename "$DM_BUILD_AFTER" .built))"
    while [ ! -e "$DM_BUILD_AFTER" ]; do sleep 1; done
  fi
  local rc=0 t=$SECONDS c
  c=$(cpu_seconds)
  cmake --build "$@" || rc=$?
  if [ -n "${DM_BUILD_DONE:-}" ]; then touch "$DM_BUILD_DONE"; fi
  ((rc != 0)) || say "built in $((SECONDS - t)) s wall, $(($(cpu_seconds) - c)) s CPU"
  return "$rc"
}

# The CPU seconds (user + sys) of the commands this script has run and waited
# for so far ($$ is the script's shell, in a command substitution too).
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($16 + $17) / hz }' "/proc/$$/stat"
}
