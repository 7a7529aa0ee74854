#!/usr/bin/env bash
# Fetches and unpacks exactly the Debian source package pinned in scripts/dependency-pins, and
# prints the folder it is unpacked in. Stops with a message naming the pinned version and the
# ones offered when the package mirror no longer has it, and when the .dsc is not the pinned one
# (its SHA-256 differs). dpkg-source then checks every tarball against the .dsc.
#   scripts/fetch-pinned-source.sh PACKAGE FOLDER
# Environment:
#   QUIRTLE_DEPENDENCY_PINS  the pins file (default: scripts/dependency-pins)
#   QUIRTLE_SOURCE_MIRROR    a folder of .dsc files and their tarballs to take the package from
#                            instead of the package mirror (apt-get source)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
pins=${QUIRTLE_DEPENDENCY_PINS:-$here/scripts/dependency-pins}
mirror=${QUIRTLE_SOURCE_MIRROR:-}
package=$1
dest=$2

fail() {
  echo "fetch-pinned-source: $*" >&2
  exit 1
}

read -r version pinned_hash < <(awk -v p="$package" '$1 == p { print $2, $3 }' "$pins") ||
  fail "no pin for $package in $pins"
[ -n "${pinned_hash:-}" ] || fail "the pin of $package in $pins has no .dsc SHA-256"
file_version=${version#*:}  # file names carry no epoch
dsc=${package}_${file_version}.dsc
unpacked=$dest/$package-$file_version

# Already unpacked from the pinned .dsc: nothing to do.
if [ "$(cat "$unpacked/.pinned-dsc-sha256" 2>/dev/null)" = "$pinned_hash" ]; then
  echo "$unpacked"
  exit 0
fi

mkdir -p "$dest"
fetch=$(mktemp -d "$dest/fetch-$package.XXXXXX")
trap 'rm -rf "$fetch"' EXIT

if [ -n "$mirror" ]; then
  where="the folder $mirror"
  if [ -f "$mirror/$dsc" ]; then
    cp "$mirror/$dsc" "$fetch/"
    # The files the .dsc lists (its Files section: checksum, size, name).
    awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files && NF == 3 { print $3 }' \
      "$mirror/$dsc" | while read -r file; do
      [ ! -f "$mirror/$file" ] || cp "$mirror/$file" "$fetch/"
    done
  fi
  offered() {
    find "$mirror" -maxdepth 1 -name "${package}_*.dsc" -printf '%f\n' 2>/dev/null |
      sed -e "s/^${package}_//" -e 's/\.dsc$//' | sort | tr '\n' ' '
  }
else
  where="the package mirror"
  (cd "$fetch" && apt-get source -q --download-only "$package=$version" >"$fetch/apt.log" 2>&1) ||
    true
  offered() {
    apt-cache showsrc "$package" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u |
      tr '\n' ' '
  }
fi

if [ ! -f "$fetch/$dsc" ]; then
  offers=$(offered)
  fail "$package $version (pinned in $pins) is not offered by $where;" \
    "it offers: ${offers:-no version of $package}." \
    "Check that the offered sources build (and take our patch), then pin one with its .dsc SHA-256."
fi
actual_hash=$(sha256sum "$fetch/$dsc" | cut -d' ' -f1)
if [ "$actual_hash" != "$pinned_hash" ]; then
  fail "$dsc from $where has SHA-256 $actual_hash, but $package $version is pinned" \
    "with SHA-256 $pinned_hash in $pins: these are not the pinned sources."
fi

# Without --no-check: dpkg-source checks every tarball against the checksums of the .dsc.
dpkg-source -x "$fetch/$dsc" "$fetch/unpacked" >"$fetch/unpack.log" 2>&1 ||
  { cat "$fetch/unpack.log" >&2; fail "the sources of $package $version do not unpack"; }
echo "$pinned_hash" >"$fetch/unpacked/.pinned-dsc-sha256"
rm -rf "$unpacked"
mv "$fetch/unpacked" "$unpacked"
# The downloaded files stay beside the sources, for the reproducibility check's second build.
find "$fetch" -maxdepth 1 -type f -name "${package}_*" -exec cp -f {} "$dest/" \;
echo "$unpacked"
