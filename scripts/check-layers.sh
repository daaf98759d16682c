#!/usr/bin/env bash
# Checks the layer order of src/: a file may include only its own room and the
# rooms below it. Prints each include that reaches up and fails when there is one.
#
#   platform <- frame <- zt/wire <- zt/session + zt/settings <- hostcommand <- events <- listeners, connected
#                  mixer beside zt/wire and zt/session (hostcommand and above may use it)
#
# zt/session and zt/settings are one layer: the catalogue is the session
# object's accessors, declared into it by zt/settings/catalogue_slots.inc.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A below=(
  [platform]=""
  [frame]="platform"
  [zt/wire]="frame platform"
  [mixer]="frame platform"
  [zt/session]="zt/settings zt/wire frame platform"
  [zt/settings]="zt/session zt/wire frame platform"
  [hostcommand]="zt/session zt/settings zt/wire mixer frame platform"
  [events]="hostcommand zt/session zt/settings zt/wire mixer frame platform"
  [listeners]="events hostcommand zt/session zt/settings zt/wire mixer frame platform"
  [connected]="events hostcommand zt/session zt/settings zt/wire mixer frame platform"
)

roomOf() {  # path below src/ -> its room, or nothing for a file outside the rooms
  case "$1" in
    zt/*/*) echo "${1%%/*}/$(cut -d/ -f2 <<<"$1")" ;;
    */*) echo "${1%%/*}" ;;
  esac
}

bad=0
while IFS= read -r file; do
  room=$(roomOf "$file")
  if [[ -z "$room" || ! -v below[$room] ]]; then
    echo "layers: $file is in no known room (add it to scripts/check-layers.sh)"; bad=1; continue
  fi
  while IFS= read -r target; do
    to=$(roomOf "$target")
    [[ -z "$to" || "$to" == "$room" ]] && continue
    if [[ ! -v below[$to] ]]; then
      echo "layers: $file includes $target of no known room"; bad=1
    elif [[ " ${below[$room]} " != *" $to "* ]]; then
      echo "layers: $file ($room) includes $target ($to), a room above or beside it"; bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sed 's#^\./##' | sort)

if ((bad)); then echo "layers: the include order is broken"; exit 1; fi
echo "layers: every include of src/ keeps the layer order"
