#!/usr/bin/env bash
# Checks that every test suite follows its file: a suite (and an instantiation
# prefix) of tests/<room>/<stem>_test.cpp begins with the CamelCase of <stem>,
# or of <stem> without its leading words that the room already says
# (tests/zt/session/zt_exchange_test.cpp: Exchange..., ZtExchange...), letters
# compared without case. A name that begins with a longer file name belongs to
# that file (HostCommandExport... to host_command_export_test.cpp, not to
# host_command_test.cpp), and a suite lives in one file only.
set -euo pipefail
cd "$(dirname "$0")/../tests"

camel() { sed -E 's/(^|_)([a-z0-9])/\U\2/g' <<<"$1"; }

declare -A owner=()   # lower-case file name -> the files it names (space separated)
declare -a files=()
while IFS= read -r file; do
  files+=("$file")
  dir=$(dirname "$file"); stem=$(basename "$file" _test.cpp)
  full=$(camel "$stem"); short=$stem
  while [[ "$short" == *_* && " ${dir//\// } " == *" ${short%%_*} "* ]]; do short=${short#*_}; done
  for name in "$full" "$(camel "$short")"; do
    key=${name,,}
    [[ " ${owner[$key]:-} " == *" $file "* ]] || owner[$key]="${owner[$key]:-} $file"
  done
done < <(find . -name '*_test.cpp' -not -path './sim/*' | sed 's#^\./##' | sort)

# file<TAB>suite for every suite and instantiation prefix of the tests
names() {
  perl -0777 -ne '
    while (/\b(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_SUITE|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P)\s*\(\s*(\w+)\s*,\s*(\w+)/g) {
      my ($macro, $first, $second) = ($1, $2, $3);
      print "$ARGV\t$first\n";
      print "$ARGV\t$second\n" if $macro =~ /^INSTANTIATE/;
    }' "${files[@]}" | sort -u
}

bad=0
declare -A home=()
while IFS=$'\t' read -r file suite; do
  lower=${suite,,}; best=""; owners=""
  for key in "${!owner[@]}"; do
    if [[ "$lower" == "$key"* && ${#key} -gt ${#best} ]]; then best=$key; owners=${owner[$key]}; fi
  done
  if [[ -z "$best" ]]; then
    echo "test names: $suite in tests/$file begins with no file's name"; bad=1
  elif [[ " $owners " != *" $file "* ]]; then
    echo "test names: $suite in tests/$file begins with the name of$owners"; bad=1
  fi
  if [[ -v home[$suite] && "${home[$suite]}" != "$file" ]]; then
    echo "test names: $suite is in tests/${home[$suite]} and tests/$file"; bad=1
  fi
  home[$suite]=$file
done < <(names)

if ((bad)); then echo "test names: a suite does not follow its file"; exit 1; fi
echo "test names: every suite follows its file"
