#!/usr/bin/env bash
# Fuzz smoke: every fuzz target built with clang under ASan and UBSan, then all
# of them run side by side for FUZZ_SECONDS each.
# Each fuzz/*.cpp is a libFuzzer target; it runs on a scratch copy of its seed
# corpus fuzz/corpus/<target>, one process per target, at most FUZZ_JOBS at
# once (default: the machine's cores). FUZZ_SECONDS sets the time per target
# (default 30); FUZZ_ARGS adds libFuzzer flags.
# AddressSanitizer keeps 4 frames of each allocation's and free's stack instead
# of 30: taking and storing them is much of what an input costs. A report then
# shows the 4 innermost frames; replaying the kept input with
# ASAN_OPTIONS=malloc_context_size=30 shows the whole stacks. Options given in
# ASAN_OPTIONS come after and win.
set -euo pipefail
cd "$(dirname "$0")/../.."
SAY_TAG=fuzz; source scripts/say.sh
bash scripts/setup.sh
dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-$(nproc)}
export ASAN_OPTIONS="malloc_context_size=4${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

targets=()
for src in fuzz/*.cpp; do
  [ -e "$src" ] || continue
  targets+=("$(basename "$src" .cpp)")
done
if ((${#targets[@]} == 0)); then
  echo "[fuzz] no targets"
  exit 0
fi
((jobs >= 1)) || jobs=1
((jobs <= ${#targets[@]})) || jobs=${#targets[@]}

say "configure $dir (clang, libFuzzer, ASan and UBSan)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDM_BUILD_FUZZ=ON -DDM_SANITIZE=address,undefined -DDM_BUILD_TESTS=OFF -DDM_BUILD_BENCH=OFF >/dev/null
say "build ${#targets[@]} targets in $dir; [done/total] steps follow"
build "$dir" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One target: its exit status in $scratch/<t>.status, its wall, user and
# system seconds in $scratch/<t>.time, libFuzzer's output in $scratch/<t>.log.
run() {
  local t=$1 corpus="$scratch/corpus/$1" status=0
  mkdir -p "$corpus" "$scratch/artifacts/$t"
  if [ -d "fuzz/corpus/$t" ]; then cp -RL "fuzz/corpus/$t/." "$corpus/"; fi
  local TIMEFORMAT='%R %U %S'
  # shellcheck disable=SC2086
  { time "$dir/$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$scratch/artifacts/$t/" ${FUZZ_ARGS:-} "$corpus" >"$scratch/$t.log" 2>&1 || status=$?; } \
    2>"$scratch/$t.time"
  echo "$status" >"$scratch/$t.status"
}

say "run ${#targets[@]} targets for $seconds s each, $jobs at once"
started=$SECONDS
running=0
for t in "${targets[@]}"; do
  if ((running == jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run "$t" &
  running=$((running + 1))
done
wait || true
say "all targets ran in $((SECONDS - started)) s"

failed=()
for t in "${targets[@]}"; do
  log="$scratch/$t.log"
  if [ "$(cat "$scratch/$t.status" 2>/dev/null || echo 1)" != 0 ]; then
    failed+=("$t")
    continue
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo "?")
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo "?")
  read -r wall user sys <"$scratch/$t.time"
  # Inputs per second of wall time and per second of the process's own CPU
  # time (the second depends less on how busy the machine is).
  awk -v t="$t" -v r="$runs" -v w="$wall" -v u="$user" -v s="$sys" -v e="$cov" -v ft="$ft" \
    'BEGIN { c = u + s; f = "[fuzz] %s: %d inputs in %.0f s, %.0f per s, %.0f per CPU-s, %s edges, %s features, clean\n"
             printf f, t, r, w, (w > 0 ? r / w : 0), (c > 0 ? r / c : 0), e, ft }'
done
for t in "${failed[@]}"; do
  tail -n 80 "$scratch/$t.log"
  mkdir -p "$dir/fuzz-artifacts/$t"
  cp -R "$scratch/artifacts/$t/." "$dir/fuzz-artifacts/$t/" 2>/dev/null || true
  echo "[fuzz] $t FAILED; crashing inputs kept in $dir/fuzz-artifacts/$t"
done
((${#failed[@]} == 0))
