#!/usr/bin/env bash
# Builds libdeflate (static, optimised) for both MinGW targets from Debian's source package, into
# build/deps/<preset>. Its own Makefile builds the library unchanged. Does nothing for a target
# that is already built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/build/deps"
mkdir -p "$deps"

need_src=0
for preset in win64 win32; do
  [ -f "$deps/$preset/lib/libdeflate.a" ] || need_src=1
done
[ $need_src -eq 1 ] || exit 0

src_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libdeflate-*' 2>/dev/null | head -n 1 || true)
if [ -z "$src_dir" ]; then
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -q --download-only libdeflate >/dev/null &&
     dpkg-source -x --no-check ./libdeflate_*.dsc >/dev/null)
  src_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libdeflate-*' | head -n 1)
fi

build_one() {
  local preset=$1 triple=$2
  [ -f "$deps/$preset/lib/libdeflate.a" ] && return 0
  local bdir="$deps/build-libdeflate-$preset"
  rm -rf "$bdir"
  cp -r "$src_dir" "$bdir"
  # The Makefile names the MinGW static library libdeflatestatic.lib; the linker wants lib*.a.
  make -C "$bdir" -j2 CC="$triple-gcc-posix" AR="$triple-ar" libdeflatestatic.lib >/dev/null
  mkdir -p "$deps/$preset/lib" "$deps/$preset/include"
  install -m644 "$bdir/libdeflate.h" "$deps/$preset/include/libdeflate.h"
  install -m644 "$bdir/libdeflatestatic.lib" "$deps/$preset/lib/libdeflate.a.tmp"
  mv "$deps/$preset/lib/libdeflate.a.tmp" "$deps/$preset/lib/libdeflate.a"
  rm -rf "$bdir"
}
build_one win64 x86_64-w64-mingw32
build_one win32 i686-w64-mingw32
