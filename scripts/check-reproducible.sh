#!/usr/bin/env bash
# Proves that the build is reproducible: builds Quirtle.exe a second time from a copy of the
# sources in another folder (with another build folder), libjpeg-turbo and libdeflate included,
# rebuilt there from their pinned sources, and compares it byte for byte with the one in
# build/<preset>/, and the zips packaged from the two.
#   scripts/check-reproducible.sh [PRESET...]  (default win64 win32; after those presets are built)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win64 win32)
for preset in "${presets[@]}"; do
  [ -f "$repo/build/$preset/Quirtle.exe" ] ||
    { echo "check-reproducible: build/$preset/Quirtle.exe is missing: build $preset first" >&2; exit 1; }
done
# The first build took its dates from here too (the library scripts and package.sh): the copy,
# which has no git history, is given the same time.
SOURCE_DATE_EPOCH=$("$repo/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH

work=$(mktemp -d "${TMPDIR:-/tmp}/quirtle-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/another/place/quirtle
mkdir -p "$copy/build"

# The files of this checkout as they are now (tracked and new, not ignored ones).
git -C "$repo" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$repo/$file" ] && printf '%s\0' "$file"; done |
  tar -C "$repo" --null -T - -cf - | tar -C "$copy" -xf -
# The libraries are built again in the copy, from the pinned source packages this checkout
# downloaded (their .dsc is checked against the pin again); the package mirror when they are gone.
# They go into the copy's own build/deps, where its CMake looks, whatever QUIRTLE_DEPS_DIR says.
mirror=$repo/build/deps/src
unset QUIRTLE_DEPS_DIR
ls "$mirror"/libjpeg-turbo_*.dsc "$mirror"/libdeflate_*.dsc >/dev/null 2>&1 || mirror=
started=$(date +%s)
(cd "$copy" && QUIRTLE_SOURCE_MIRROR=$mirror nice scripts/build-libjpeg.sh "${presets[@]}" &&
   QUIRTLE_SOURCE_MIRROR=$mirror nice scripts/build-libdeflate.sh "${presets[@]}") \
  >"$work/libraries.log" 2>&1 || { cat "$work/libraries.log" >&2; exit 1; }
echo "libraries rebuilt in $copy/build/deps for ${presets[*]} in $(($(date +%s) - started)) s"

status=0
first_exes=()
second_exes=()
for preset in "${presets[@]}"; do
  first=$repo/build/$preset/Quirtle.exe
  second_build=$work/second-build-$preset
  (cd "$copy" && cmake --preset "$preset" -B "$second_build" >"$work/configure-$preset.log" 2>&1) ||
    { cat "$work/configure-$preset.log" >&2; exit 1; }
  nice cmake --build "$second_build" -j2 --target Quirtle >"$work/build-$preset.log" 2>&1 ||
    { cat "$work/build-$preset.log" >&2; exit 1; }
  if cmp -s "$first" "$second_build/Quirtle.exe"; then
    echo "reproducible: build/$preset/Quirtle.exe equals the one built in $copy" \
      "(sha256 $(sha256sum <"$first" | cut -d' ' -f1))"
  else
    echo "NOT reproducible: build/$preset/Quirtle.exe differs from the one built in $copy" >&2
    cmp -l "$first" "$second_build/Quirtle.exe" | head -n 20 >&2 || true
    # The library's build day is the usual culprit: a first build not dated from the commit.
    for exe in "$first" "$second_build/Quirtle.exe"; do
      echo "  $exe: $(strings -a "$exe" | grep -m1 '^libjpeg-turbo version' || echo 'no libjpeg-turbo version')" >&2
    done
    status=1
  fi
  first_exes+=("$preset=$first")
  second_exes+=("$preset=$second_build/Quirtle.exe")
done

"$repo/scripts/package.sh" --out "$work/dist-first" "${first_exes[@]}" >/dev/null
"$copy/scripts/package.sh" --out "$work/dist-second" "${second_exes[@]}" >/dev/null
if cmp -s "$work/dist-first/SHA256SUMS" "$work/dist-second/SHA256SUMS"; then
  echo "reproducible zips:"
  cat "$work/dist-first/SHA256SUMS"
else
  echo "NOT reproducible: the packages differ" >&2
  cat "$work/dist-first/SHA256SUMS" "$work/dist-second/SHA256SUMS" >&2
  status=1
fi
exit $status
