#!/usr/bin/env bash
# Sets up, builds the three presets and runs every test: host unit tests (sanitized), Windows
# unit tests under Wine, end-to-end scenarios with the real Quirtle.exe under Wine on Xvfb; the
# Windows tests and scenarios once for the 64-bit and once for the 32-bit exe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in host win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
status=0
ctest --preset host -j2 || status=1
ctest --preset win64 || status=1
ctest --preset win32 || status=1
exit $status
