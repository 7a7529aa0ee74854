#!/usr/bin/env bash
# report_skips.sh <program> [args...]: runs a test program and passes its exit status on, except
# that a run that passed but skipped a case ("[  SKIPPED ] Suite.Case", GoogleTest's line) ends
# with 77, which CTest reports as skipped: a skip must never read as a pass. The output goes
# through a file, not a pipe, so that a Wine service that inherits it cannot hold CTest up.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" = 0 ] && grep -q '^\[  SKIPPED \] [A-Za-z_]' "$output"; then
  exit 77
fi
exit "$status"
