#!/usr/bin/env bash
# Runs one fuzz target: TARGET_EXE SEED_CORPUS WORK_DIR SECONDS [extra libFuzzer flags...]
# New inputs go to WORK_DIR/corpus (the committed seed corpus is only read); a crash or oracle
# failure is saved under WORK_DIR/artifacts and makes the run fail. The seed is fixed, so a
# short run explores the same way each time.
set -euo pipefail
exe=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus" "$work/artifacts"
exec "$exe" -seed=1 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "$seeds"
