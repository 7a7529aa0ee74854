#!/usr/bin/env bash
# Builds libjpeg-turbo (libjpeg API 62, static, SIMD on) for both MinGW targets from Debian's
# source package, into build/deps/<preset>. Does nothing for a target that is already built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/build/deps"
mkdir -p "$deps"

src_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' 2>/dev/null | head -n 1 || true)
need_src=0
for preset in win64 win32; do
  [ -f "$deps/$preset/lib/libjpeg.a" ] || need_src=1
done
[ $need_src -eq 1 ] || exit 0

if [ -z "$src_dir" ]; then
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -q --download-only libjpeg-turbo >/dev/null &&
     dpkg-source -x --no-check ./libjpeg-turbo_*.dsc >/dev/null)
  src_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
fi

build_one() {
  local preset=$1 triple=$2 processor=$3
  [ -f "$deps/$preset/lib/libjpeg.a" ] && return 0
  local bdir="$deps/build-$preset"
  rm -rf "$bdir"
  cmake -S "$src_dir" -B "$bdir" -G Ninja \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$processor" \
    -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_RC_COMPILER="$triple-windres" \
    -DCMAKE_ASM_NASM_COMPILER=nasm -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/$preset" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF >/dev/null
  cmake --build "$bdir" --target install >/dev/null
  rm -rf "$bdir"
}
build_one win64 x86_64-w64-mingw32 AMD64
build_one win32 i686-w64-mingw32 x86
