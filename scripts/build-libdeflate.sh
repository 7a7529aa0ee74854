#!/usr/bin/env bash
# Builds libdeflate (static, optimised) from Debian's source package, with our one addition
# (scripts/libdeflate-continued.patch: compressing a piece of a longer stream, so that pieces
# can be compressed side by side), for the host and both MinGW targets, into
# build/deps/<host|win64|win32>. Does nothing for a target already built from the same patch.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
deps="$here/build/deps"
patch_file="$here/scripts/libdeflate-continued.patch"
mkdir -p "$deps"
stamp_text=$(sha256sum "$patch_file" | cut -d' ' -f1)

built() {
  [ -f "$deps/$1/lib/libdeflate.a" ] && [ "$(cat "$deps/$1/libdeflate.stamp" 2>/dev/null)" = "$stamp_text" ]
}

need_src=0
for preset in host win64 win32; do
  built $preset || need_src=1
done
[ $need_src -eq 1 ] || exit 0

src_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libdeflate-*' 2>/dev/null | head -n 1 || true)
if [ -z "$src_dir" ]; then
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -q --download-only libdeflate >/dev/null &&
     dpkg-source -x --no-check ./libdeflate_*.dsc >/dev/null)
  src_dir=$(find "$deps/src" -maxdepth 1 -type d -name 'libdeflate-*' | head -n 1)
fi

# build_one <preset> <C compiler> <archiver> <the Makefile's name for the static library>
build_one() {
  local preset=$1 cc=$2 ar=$3 target=$4
  built "$preset" && return 0
  local bdir="$deps/build-libdeflate-$preset"
  rm -rf "$bdir"
  cp -r "$src_dir" "$bdir"
  patch -s -d "$bdir" -p1 <"$patch_file"
  make -C "$bdir" -j2 CC="$cc" AR="$ar" "$target" >/dev/null
  mkdir -p "$deps/$preset/lib" "$deps/$preset/include"
  install -m644 "$bdir/libdeflate.h" "$deps/$preset/include/libdeflate.h"
  install -m644 "$bdir/$target" "$deps/$preset/lib/libdeflate.a.tmp"
  mv "$deps/$preset/lib/libdeflate.a.tmp" "$deps/$preset/lib/libdeflate.a"
  echo "$stamp_text" >"$deps/$preset/libdeflate.stamp"
  rm -rf "$bdir"
}
build_one host gcc ar libdeflate.a
# The Makefile names the MinGW static library libdeflatestatic.lib; the linker wants lib*.a.
build_one win64 x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-ar libdeflatestatic.lib
build_one win32 i686-w64-mingw32-gcc-posix i686-w64-mingw32-ar libdeflatestatic.lib
