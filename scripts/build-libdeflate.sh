#!/usr/bin/env bash
# Builds libdeflate (static, optimised) from the Debian source package pinned in
# scripts/dependency-pins, with our one addition (scripts/libdeflate-continued.patch: compressing
# a piece of a longer stream, so that pieces can be compressed side by side), for the host and
# both MinGW targets, into build/deps/<host|win64|win32> ($QUIRTLE_DEPS_DIR instead of build/deps
# when set). No date enters the library; the compiler is still given the last commit's time
# (scripts/source-date-epoch.sh), so a date it were to take would not be the day of building.
# A target is rebuilt when its stamp (pinned version and .dsc hash, patch, flags, compiler)
# changes.
#   scripts/build-libdeflate.sh [host|win64|win32...]     (default all three)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps=${QUIRTLE_DEPS_DIR:-$here/build/deps}
patch_file="$here/scripts/libdeflate-continued.patch"
pins=${QUIRTLE_DEPENDENCY_PINS:-$here/scripts/dependency-pins}
mkdir -p "$deps"
SOURCE_DATE_EPOCH=$("$here/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH
# Section per function and per datum: the exe's linker keeps only what Quirtle calls.
cflags="-ffunction-sections -fdata-sections"  # after the Makefile's own -O2

# stamp_for <C compiler>
stamp_for() {
  {
    grep '^libdeflate ' "$pins"
    sha256sum <"$patch_file"
    echo "CFLAGS=$cflags"
    "$1" --version | head -n 1
  } | sha256sum | cut -d' ' -f1
}

built() {
  [ -f "$deps/$1/lib/libdeflate.a" ] &&
    [ "$(cat "$deps/$1/libdeflate.stamp" 2>/dev/null)" = "$(stamp_for "$2")" ]
}

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(host win64 win32)
compiler_of() {
  case $1 in
    host) echo gcc ;;
    win64) echo x86_64-w64-mingw32-gcc-posix ;;
    win32) echo i686-w64-mingw32-gcc-posix ;;
    *) echo "build-libdeflate: no such target: $1" >&2; exit 1 ;;
  esac
}

need_src=0
for preset in "${presets[@]}"; do
  built "$preset" "$(compiler_of "$preset")" || need_src=1
done
[ $need_src -eq 1 ] || exit 0

src_dir=$("$here/scripts/fetch-pinned-source.sh" libdeflate "$deps/src")

# build_one <preset> <C compiler> <archiver> <the Makefile's name for the static library>
build_one() {
  local preset=$1 cc=$2 ar=$3 target=$4
  built "$preset" "$cc" && return 0
  local bdir="$deps/build-libdeflate-$preset"
  rm -rf "$bdir"
  cp -r "$src_dir" "$bdir"
  patch -s -d "$bdir" -p1 <"$patch_file"
  make -C "$bdir" -j2 CC="$cc" AR="$ar" CFLAGS="$cflags" "$target" >/dev/null
  mkdir -p "$deps/$preset/lib" "$deps/$preset/include"
  install -m644 "$bdir/libdeflate.h" "$deps/$preset/include/libdeflate.h"
  install -m644 "$bdir/$target" "$deps/$preset/lib/libdeflate.a.tmp"
  mv "$deps/$preset/lib/libdeflate.a.tmp" "$deps/$preset/lib/libdeflate.a"
  stamp_for "$cc" >"$deps/$preset/libdeflate.stamp"
  rm -rf "$bdir"
}
for preset in "${presets[@]}"; do
  # The Makefile names the MinGW static library libdeflatestatic.lib; the linker wants lib*.a.
  case $preset in
    host) build_one host gcc ar libdeflate.a ;;
    win64) build_one win64 x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-ar libdeflatestatic.lib ;;
    win32) build_one win32 i686-w64-mingw32-gcc-posix i686-w64-mingw32-ar libdeflatestatic.lib ;;
  esac
done
