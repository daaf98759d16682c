#!/usr/bin/env bash
# Checks that the test sources can be compiled in batches however they are
# grouped: each tests/<room>/<stem>_test.cpp keeps its code after its includes
# in `namespace <stem>_test { ... }`, so that helpers of the same name in two
# files never meet, and all of them compile as one batch (the target
# dm_tests_one_batch of the build folder given, only checked, no code made).
set -euo pipefail
build=${1:?usage: check-unity.sh BUILD_DIR}
cd "$(dirname "$0")/.."

bad=0
while IFS= read -r file; do
  stem=$(basename "$file" .cpp)
  if ! grep -q "^namespace $stem {" "$file" || ! grep -q "^}  // namespace $stem\$" "$file"; then
    echo "unity batches: $file keeps its code outside namespace $stem { ... }  // namespace $stem"
    bad=1
  fi
done < <(find tests -name '*_test.cpp' -not -path 'tests/sim/*' | sort)
((bad == 0)) || exit 1

# One job: the batch is a single compile.
cmake --build "$build" --target dm_tests_one_batch -j 1
echo "unity batches: every test file compiles in one batch with the others"
