#!/usr/bin/env bash
# The library build scripts take exactly the pinned Debian sources: a .dsc whose SHA-256 is not
# the pinned one, or a mirror that no longer offers the pinned version, stops the build with a
# message naming what was expected and what was found, before anything is built. A folder stands
# in for the package mirror, so no network is needed; a tiny source package made here shows that
# the pinned one is unpacked (and checked by dpkg-source) when everything matches.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quirtle-pins-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

fake_dsc() {  # fake_dsc <file> <package> <version>
  printf 'Format: 3.0 (quilt)\nSource: %s\nVersion: %s\nFiles:\n 0123 10 %s_orig.tar.gz\n' \
    "$2" "$3" "$2" >"$1"
}

# run_case <name> <build script> <pins file> <mirror folder> <fragment>...: the build stops,
# says every fragment, and leaves no library behind.
run_case() {
  local name=$1 script=$2 pins=$3 mirror=$4
  shift 4
  local deps=$work/deps-$name
  QUIRTLE_DEPS_DIR=$deps QUIRTLE_DEPENDENCY_PINS=$pins QUIRTLE_SOURCE_MIRROR=$mirror \
    "$repo/scripts/$script" >"$work/$name.out" 2>"$work/$name.err"
  local status=$?
  [ $status -ne 0 ] || fail "$name: $script succeeded"
  for fragment in "$@"; do
    grep -qF -- "$fragment" "$work/$name.err" ||
      fail "$name: the message does not say '$fragment': $(cat "$work/$name.err")"
  done
  if find "$deps" -name 'lib*.a' 2>/dev/null | grep -q .; then
    fail "$name: a library was built from sources that are not the pinned ones"
  fi
}

real_pins=$repo/scripts/dependency-pins
pinned_hash() { awk -v p="$1" '$1 == p { print $3 }' "$real_pins"; }

# The pinned .dsc names, but other bytes: the hash check stops both builds.
mkdir -p "$work/tampered"
fake_dsc "$work/tampered/libdeflate_1.14-1.dsc" libdeflate 1.14-1
fake_dsc "$work/tampered/libjpeg-turbo_2.1.5-2.dsc" libjpeg-turbo 1:2.1.5-2
deflate_fake=$(sha256sum <"$work/tampered/libdeflate_1.14-1.dsc" | cut -d' ' -f1)
jpeg_fake=$(sha256sum <"$work/tampered/libjpeg-turbo_2.1.5-2.dsc" | cut -d' ' -f1)

# A wrong pinned hash for the very file the mirror has.
sed "s/^\\(libdeflate [^ ]*\\) .*/\\1 $(printf 'wrong' | sha256sum | cut -d' ' -f1)/" \
  "$real_pins" >"$work/wrong-hash-pins"
cp "$work/tampered/libdeflate_1.14-1.dsc" "$work/mirror-copy.dsc"

# A mirror that moved on to other versions.
mkdir -p "$work/moved-on"
fake_dsc "$work/moved-on/libdeflate_1.15-1.dsc" libdeflate 1.15-1
fake_dsc "$work/moved-on/libdeflate_1.18-1.dsc" libdeflate 1.18-1
mkdir -p "$work/empty"

run_case deflate-tampered build-libdeflate.sh "$real_pins" "$work/tampered" \
  "libdeflate_1.14-1.dsc" "SHA-256 $deflate_fake" "$(pinned_hash libdeflate)" \
  "not the pinned sources"
run_case jpeg-tampered build-libjpeg.sh "$real_pins" "$work/tampered" \
  "libjpeg-turbo_2.1.5-2.dsc" "SHA-256 $jpeg_fake" "$(pinned_hash libjpeg-turbo)" \
  "not the pinned sources"
run_case deflate-wrong-pin build-libdeflate.sh "$work/wrong-hash-pins" "$work/tampered" \
  "SHA-256 $deflate_fake" "$(printf 'wrong' | sha256sum | cut -d' ' -f1)"
run_case deflate-moved-on build-libdeflate.sh "$real_pins" "$work/moved-on" \
  "libdeflate 1.14-1" "is not offered" "it offers: 1.15-1 1.18-1"
run_case jpeg-gone build-libjpeg.sh "$real_pins" "$work/empty" \
  "libjpeg-turbo 1:2.1.5-2" "is not offered" "no version of libjpeg-turbo"

# The pinned package, when it is there, is unpacked and checked: a tiny native source package.
fixture=$work/pinfixture-1.0
mkdir -p "$fixture/debian/source"
echo "the pinned sources" >"$fixture/payload.txt"
echo "3.0 (native)" >"$fixture/debian/source/format"
printf 'Source: pinfixture\nMaintainer: Tests <tests@example.invalid>\n\nPackage: pinfixture\nArchitecture: all\nDescription: fixture\n fixture\n' \
  >"$fixture/debian/control"
printf 'pinfixture (1.0) unstable; urgency=low\n\n  * Fixture.\n\n -- Tests <tests@example.invalid>  Thu, 01 Jan 2026 00:00:00 +0000\n' \
  >"$fixture/debian/changelog"
mkdir -p "$work/fixture-mirror"
(cd "$work/fixture-mirror" && dpkg-source -b "$fixture" >/dev/null 2>&1) ||
  fail "the fixture source package could not be made"
fixture_hash=$(sha256sum <"$work/fixture-mirror/pinfixture_1.0.dsc" | cut -d' ' -f1)
echo "pinfixture 1.0 $fixture_hash" >"$work/fixture-pins"
unpacked=$(QUIRTLE_DEPENDENCY_PINS=$work/fixture-pins QUIRTLE_SOURCE_MIRROR=$work/fixture-mirror \
  "$repo/scripts/fetch-pinned-source.sh" pinfixture "$work/fixture-src" 2>"$work/fixture.err")
if [ "$(cat "$unpacked/payload.txt" 2>/dev/null)" != "the pinned sources" ]; then
  fail "the pinned package was not unpacked: $unpacked $(cat "$work/fixture.err")"
fi
# A tarball that is not the one the .dsc lists: dpkg-source refuses it.
tarball=$(find "$work/fixture-mirror" -name 'pinfixture_1.0.tar.*')
printf 'x' >>"$tarball"
if QUIRTLE_DEPENDENCY_PINS=$work/fixture-pins QUIRTLE_SOURCE_MIRROR=$work/fixture-mirror \
  "$repo/scripts/fetch-pinned-source.sh" pinfixture "$work/fixture-src-2" >/dev/null 2>&1; then
  fail "a tarball that differs from the pinned .dsc's was unpacked"
fi

[ $failures -eq 0 ] && echo "pinned sources: all cases pass"
exit $((failures > 0))
