# Sourced by the test scripts: the form of a run's test cases.
# test_shards JOBS: the DM_TEST_SHARDS to configure with: DM_TEST_SHARDS as
# given, or for "auto" four shards per job, so that the slowest shard does not
# set the run's wall time; unset: 0, each case in a process of its own.
test_shards() {
  case ${DM_TEST_SHARDS:-0} in
    auto) echo $((4 * $1)) ;;
    *) echo "${DM_TEST_SHARDS:-0}" ;;
  esac
}
shards_said() {
  if (($1 > 0)); then echo "the cases in $1 processes"; else echo "a process per case"; fi
}
# cases_run BUILD_DIR: the gtest cases that the last ctest run there ran, from
# each process's gtest summary in ctest's log of every test's output.
cases_run() {
  grep -aE '^\[==========\] [0-9]+ tests? from .* ran\.' "$1/Testing/Temporary/LastTest.log" 2>/dev/null |
    awk '{ n += $2 } END { print n + 0 }'
}
