# Sourced by the scripts: say TEXT prints "[tag hh:mm:ss] TEXT", the tag being
# the script's SAY_TAG; every stage says what it starts before it starts it.
say() { printf '[%s %s] %s\n' "${SAY_TAG:-run}" "$(date -u +%H:%M:%S)" "$*"; }
