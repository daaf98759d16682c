#!/usr/bin/env bash
# Downloads a Debian source package into a scratch folder without touching the
# machine's apt setup: a private apt configuration whose deb-src entries are the
# machine's own deb entries with their type changed.
#   fetch-debian-source.sh PACKAGE SCRATCH_DIR [TAR_PATTERN...]
# Leaves the package's files in SCRATCH_DIR/src and unpacks the members of its
# orig tarball that match the patterns into SCRATCH_DIR/extract.
set -euo pipefail
pkg=$1
scratch=$2
shift 2
mkdir -p "$scratch"/etc/sources.list.d "$scratch"/lists/partial "$scratch"/cache/archives/partial \
         "$scratch"/src "$scratch"/extract
: > "$scratch"/etc/sources.list
rm -f "$scratch"/etc/sources.list.d/*

# Only the files apt itself reads. One-line entries: "deb [options] uri suite
# components" becomes "deb-src ..."; deb822 entries get "Types: deb-src".
to_src_line() { sed -n -E 's/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' "$1"; }
if [ -f /etc/apt/sources.list ]; then
  to_src_line /etc/apt/sources.list >> "$scratch"/etc/sources.list
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  to_src_line "$f" > "$scratch/etc/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  awk 'tolower(substr($0, 1, 6)) == "types:" { print "Types: deb-src"; next } { print }' "$f" \
    > "$scratch/etc/sources.list.d/$(basename "$f")"
done

apt_opts=(
  -o "Dir::Etc::SourceList=$scratch/etc/sources.list"
  -o "Dir::Etc::SourceParts=$scratch/etc/sources.list.d"
  -o "Dir::State::Lists=$scratch/lists"
  -o "Dir::Cache=$scratch/cache"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "APT::Sandbox::User=$(id -un)"
  -o "Acquire::Languages=none"
  -o "Debug::NoLocking=true"
)
# Other repositories may publish no sources; only the package itself matters.
apt-get "${apt_opts[@]}" -qq update || echo "apt-get update reported problems; trying the download anyway" >&2
(cd "$scratch"/src && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg")

if (($#)); then
  orig=$(ls "$scratch"/src/*.orig.tar.* | head -n 1)
  tar -xf "$orig" -C "$scratch"/extract --wildcards "$@"
fi
