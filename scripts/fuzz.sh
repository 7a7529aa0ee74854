#!/usr/bin/env bash
# Fuzzing of the portable parsers and encoders (libFuzzer, ASan, UBSan; build tree build/fuzz).
#   scripts/fuzz.sh TARGET [SECONDS]   runs one target for SECONDS (default 600) with a fixed seed
#   scripts/fuzz.sh all [SECONDS]      runs every target for SECONDS each (default 25), as CTest does
# Targets: text_to_integer shortcut_codec save_path placeholder png_encoder picture_writers
# scrgb_conversion name_pattern.
# New inputs are kept in build/fuzz/runs/TARGET/corpus, crashes in build/fuzz/runs/TARGET/artifacts;
# run a saved input again with build/fuzz/tests/fuzz/TARGET_fuzz FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET|all [SECONDS]}
if [ "$target" = all ]; then
  seconds=${2:-25}
  cmake --preset fuzz -DQUIRTLE_FUZZ_SECONDS="$seconds" >/dev/null
  cmake --build --preset fuzz -j2
  exec ctest --preset fuzz
fi
seconds=${2:-600}
[ -d "tests/fuzz/corpus/$target" ] || { echo "no such fuzz target: $target" >&2; exit 2; }
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target "${target}_fuzz"
exec tests/fuzz/run_fuzz_target.sh "build/fuzz/tests/fuzz/${target}_fuzz" "tests/fuzz/corpus/$target" \
  "build/fuzz/runs/$target" "$seconds"
