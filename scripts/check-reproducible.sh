#!/usr/bin/env bash
# Proves that the build is reproducible: builds the 64-bit Quirtle.exe a second time from a copy
# of the sources in another folder (with another build folder) and compares it byte for byte
# with build/win64/Quirtle.exe, and the two packages made from them.
#   scripts/check-reproducible.sh        (after the win64 preset has been built)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
first=$repo/build/win64/Quirtle.exe
[ -f "$first" ] || { echo "check-reproducible: $first is missing: build the win64 preset first" >&2; exit 1; }
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

work=$(mktemp -d "${TMPDIR:-/tmp}/quirtle-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/another/place/quirtle
mkdir -p "$copy/build"

# The files of this checkout as they are now (tracked and new, not ignored ones).
git -C "$repo" ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$repo/$file" ] && printf '%s\0' "$file"; done |
  tar -C "$repo" --null -T - -cf - | tar -C "$copy" -xf -
# libjpeg-turbo is built once per checkout by the set-up script; the copy links the same library.
ln -s "$repo/build/deps" "$copy/build/deps"

second_build=$work/second-build
(cd "$copy" && cmake --preset win64 -B "$second_build" >"$work/configure.log" 2>&1) ||
  { cat "$work/configure.log" >&2; exit 1; }
nice cmake --build "$second_build" -j2 --target Quirtle >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }

status=0
if cmp -s "$first" "$second_build/Quirtle.exe"; then
  echo "reproducible: Quirtle.exe built in $repo and in $copy are identical" \
    "(sha256 $(sha256sum <"$first" | cut -d' ' -f1))"
else
  echo "NOT reproducible: Quirtle.exe differs between $repo/build/win64 and $second_build" >&2
  cmp -l "$first" "$second_build/Quirtle.exe" | head -n 20 >&2 || true
  status=1
fi

"$repo/scripts/package.sh" --out "$work/dist-first" "win64=$first" >/dev/null
"$copy/scripts/package.sh" --out "$work/dist-second" "win64=$second_build/Quirtle.exe" >/dev/null
if cmp -s "$work/dist-first/SHA256SUMS" "$work/dist-second/SHA256SUMS"; then
  echo "reproducible: $(cat "$work/dist-first/SHA256SUMS")"
else
  echo "NOT reproducible: the 64-bit packages differ" >&2
  cat "$work/dist-first/SHA256SUMS" "$work/dist-second/SHA256SUMS" >&2
  status=1
fi
exit $status
