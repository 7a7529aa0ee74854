#!/usr/bin/env bash
# Builds libjpeg-turbo (libjpeg API 62, static, SIMD on) for both MinGW targets from the Debian
# source package pinned in scripts/dependency-pins, into build/deps/<preset> ($QUIRTLE_DEPS_DIR
# instead of build/deps when set). Only what an encoder of Huffman-coded JPEG links stays in the
# exe: arithmetic coding is left out, and sections per function let the exe's linker drop the
# decoder and its SIMD code. The library's version string carries a build date: the day (UTC) of
# the last commit, or of $SOURCE_DATE_EPOCH when set (scripts/source-date-epoch.sh), never the
# day it is built on. A target is rebuilt when its stamp (pinned version and .dsc hash, options
# with that date, compiler) changes.
#   scripts/build-libjpeg.sh [win64|win32...]     (default both)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps=${QUIRTLE_DEPS_DIR:-$here/build/deps}
pins=${QUIRTLE_DEPENDENCY_PINS:-$here/scripts/dependency-pins}
mkdir -p "$deps"
SOURCE_DATE_EPOCH=$("$here/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH
options=(
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections -DUSE_CLZ_INTRINSIC"
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF
  -DWITH_ARITH_ENC=OFF -DWITH_ARITH_DEC=OFF
  # Without it, the build string is the day of building.
  "-DBUILD=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d)"
  # Without it, NASM writes the moment of assembling into every object's header.
  -DCMAKE_ASM_NASM_FLAGS=--reproducible
)

# stamp_for <C compiler>
stamp_for() {
  {
    grep '^libjpeg-turbo ' "$pins"
    printf '%s\n' "${options[@]}"
    "$1" --version | head -n 1
    nasm -v
  } | sha256sum | cut -d' ' -f1
}

built() {
  [ -f "$deps/$1/lib/libjpeg.a" ] &&
    [ "$(cat "$deps/$1/libjpeg.stamp" 2>/dev/null)" = "$(stamp_for "$2")" ]
}

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win64 win32)
triple_of() {
  case $1 in
    win64) echo x86_64-w64-mingw32 ;;
    win32) echo i686-w64-mingw32 ;;
    *) echo "build-libjpeg: no such target: $1" >&2; exit 1 ;;
  esac
}

need_src=0
for preset in "${presets[@]}"; do
  built "$preset" "$(triple_of "$preset")-gcc-posix" || need_src=1
done
[ $need_src -eq 1 ] || exit 0

src_dir=$("$here/scripts/fetch-pinned-source.sh" libjpeg-turbo "$deps/src")

build_one() {
  local preset=$1 triple=$2 processor=$3
  local cc="$triple-gcc-posix"
  built "$preset" "$cc" && return 0
  local bdir="$deps/build-$preset"
  rm -rf "$bdir" "$deps/$preset/lib/libjpeg.a"
  cmake -S "$src_dir" -B "$bdir" -G Ninja \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$processor" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_RC_COMPILER="$triple-windres" \
    -DCMAKE_ASM_NASM_COMPILER=nasm -Wno-dev -DCMAKE_INSTALL_PREFIX="$deps/$preset" "${options[@]}" >/dev/null
  # The static library alone: none of the tools.
  cmake --build "$bdir" -j4 --target jpeg-static >/dev/null
  mkdir -p "$deps/$preset/lib" "$deps/$preset/include"
  install -m644 "$src_dir/jpeglib.h" "$src_dir/jmorecfg.h" "$src_dir/jerror.h" \
    "$bdir/jconfig.h" "$deps/$preset/include/"
  install -m644 "$bdir/libjpeg.a" "$deps/$preset/lib/libjpeg.a"
  stamp_for "$cc" >"$deps/$preset/libjpeg.stamp"
  rm -rf "$bdir"
}
for preset in "${presets[@]}"; do
  case $preset in
    win64) build_one win64 x86_64-w64-mingw32 AMD64 ;;
    win32) build_one win32 i686-w64-mingw32 x86 ;;
  esac
done
