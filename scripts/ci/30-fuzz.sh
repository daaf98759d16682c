#!/usr/bin/env bash
# Fuzz smoke: every fuzz target built with clang under ASan and UBSan, then run for FUZZ_SECONDS each.
# Each fuzz/*.cpp is a libFuzzer target; it runs on a scratch copy of its seed
# corpus fuzz/corpus/<target>. FUZZ_SECONDS sets the time per target (default
# 30); FUZZ_ARGS adds libFuzzer flags.
set -euo pipefail
cd "$(dirname "$0")/../.."
SAY_TAG=fuzz; source scripts/say.sh
bash scripts/setup.sh
dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}

targets=()
for src in fuzz/*.cpp; do
  [ -e "$src" ] || continue
  targets+=("$(basename "$src" .cpp)")
done
if ((${#targets[@]} == 0)); then
  echo "[fuzz] no targets"
  exit 0
fi

say "configure $dir (clang, libFuzzer, ASan and UBSan)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDM_BUILD_FUZZ=ON -DDM_SANITIZE=address,undefined -DDM_BUILD_TESTS=OFF -DDM_BUILD_BENCH=OFF >/dev/null
say "build ${#targets[@]} targets in $dir; [done/total] steps follow"
build "$dir" --target "${targets[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
  corpus="$scratch/corpus/$t"
  mkdir -p "$corpus" "$scratch/artifacts/$t"
  if [ -d "fuzz/corpus/$t" ]; then cp -RL "fuzz/corpus/$t/." "$corpus/"; fi
  log="$scratch/$t.log"
  say "run $t for $seconds s on $(find "$corpus" -type f | wc -l) seeds"
  # shellcheck disable=SC2086
  if ! "$dir/$t" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$scratch/artifacts/$t/" ${FUZZ_ARGS:-} "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    mkdir -p "$dir/fuzz-artifacts/$t"
    cp -R "$scratch/artifacts/$t/." "$dir/fuzz-artifacts/$t/" 2>/dev/null || true
    echo "[fuzz] $t FAILED; crashing inputs kept in $dir/fuzz-artifacts/$t"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "[fuzz] $t: $runs inputs in ${seconds} s, clean"
done
