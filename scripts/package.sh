#!/usr/bin/env bash
# Makes the downloads from the built executables:
#   dist/Quirtle-<version>-win64.zip, dist/Quirtle-<version>-win32.zip and dist/SHA256SUMS.
# Each zip holds one folder with the stripped Quirtle.exe, README.txt (the user guide, UTF-8 with
# a byte-order mark and CRLF lines, so Notepad shows it) and LICENSE.txt.
#
#   scripts/package.sh [--out DIR] [TARGET=EXE ...]
#
# Default: win64=build/win64/Quirtle.exe win32=build/win32/Quirtle.exe, into dist/.
# The zips are reproducible: every entry carries the time of the last commit (or of
# $SOURCE_DATE_EPOCH when set), fixed permissions, and no extra fields of the packing machine.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/dist
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    *=*) targets+=("$1"); shift ;;
    *) echo "usage: package.sh [--out DIR] [TARGET=EXE ...]" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("win64=$repo/build/win64/Quirtle.exe" "win32=$repo/build/win32/Quirtle.exe")

version=$(sed -n 's/^project(Quirtle VERSION \([0-9]*\)\.\([0-9]*\).*/\1.\2/p' "$repo/CMakeLists.txt")
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct 2>/dev/null) ||
    { echo "package.sh: not a git checkout: set SOURCE_DATE_EPOCH to the release time" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

stage=$(mktemp -d "${TMPDIR:-/tmp}/quirtle-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# Text for Windows: CRLF line ends.
to_windows_text() { sed 's/\r$//; s/$/\r/' "$1"; }

mkdir -p "$out"
zips=()
for target in "${targets[@]}"; do
  name=${target%%=*}
  exe=${target#*=}
  case "$name" in
    win64) triple=x86_64-w64-mingw32 ;;
    win32) triple=i686-w64-mingw32 ;;
    *) echo "package.sh: unknown target $name (win64 or win32)" >&2; exit 2 ;;
  esac
  [ -f "$exe" ] || { echo "package.sh: $exe is missing: build the $name preset first" >&2; exit 1; }

  folder=Quirtle-$version-$name
  mkdir -p "$stage/$folder"
  # strip rewrites the PE header with the current time, or with SOURCE_DATE_EPOCH when set:
  # 0 keeps the zero stamp the linker left.
  SOURCE_DATE_EPOCH=0 "$triple-strip" --strip-all -o "$stage/$folder/Quirtle.exe" "$exe"
  { printf '\xef\xbb\xbf'; to_windows_text "$repo/docs/guide.md"; } >"$stage/$folder/README.txt"
  to_windows_text "$repo/LICENSE" >"$stage/$folder/LICENSE.txt"

  entries=("$folder/" "$folder/Quirtle.exe" "$folder/README.txt" "$folder/LICENSE.txt")
  chmod 0755 "$stage/$folder"
  chmod 0644 "$stage/$folder"/*
  for entry in "${entries[@]}"; do
    touch -d "@$SOURCE_DATE_EPOCH" "$stage/$entry"
  done
  zip_file=$out/$folder.zip
  rm -f "$zip_file"
  # -X: no extra fields (owner, Unix times); the times are stored as local DOS times, so UTC.
  (cd "$stage" && TZ=UTC zip -X -9 -q "$zip_file" "${entries[@]}")
  zips+=("$folder.zip")
  echo "packaged $zip_file"
done

(cd "$out" && sha256sum "${zips[@]}" >SHA256SUMS && cat SHA256SUMS)
