#!/usr/bin/env bash
# Sets up, builds the three presets and runs every test: host unit tests (sanitized), Windows
# unit tests under Wine (once for the 64-bit and once for the 32-bit exe), end-to-end scenarios
# with the real Quirtle.exe under Wine on Xvfb (both exes), and a short fixed-seed run of every
# fuzz target; packages the downloads and proves the build reproducible (libraries included).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in host win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
status=0
scripts/package.sh || status=1              # dist/: the zips the package scenario unpacks and runs
scripts/check-reproducible.sh || status=1   # both exes and zips again elsewhere, libraries rebuilt
ctest --preset host -j2 || status=1
# The two Windows trees have a Wine session each (own prefix, own Xvfb): they run side by side,
# each into its own log, shown when both are done.
ctest --preset win64 >build/win64/ctest.log 2>&1 &
win64_tests=$!
ctest --preset win32 >build/win32/ctest.log 2>&1 &
win32_tests=$!
wait $win64_tests || status=1
wait $win32_tests || status=1
cat build/win64/ctest.log build/win32/ctest.log
scripts/fuzz.sh all 25 || status=1
# Every skipped case named; in CI (CI=true) one the repository does not explain fails the run.
scripts/check-skips.py build/host build/win64 build/win32 || status=1
exit $status
