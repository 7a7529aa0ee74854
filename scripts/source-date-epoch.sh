#!/usr/bin/env bash
# Prints the time, in seconds since 1970, that every build takes its dates from: $SOURCE_DATE_EPOCH
# when set, else the time of this checkout's last commit. So a build made today gives the bytes of
# one made on the commit's day, and a machine that built an older commit rebuilds what dates it.
#   scripts/source-date-epoch.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd -P)
fail() {
  echo "source-date-epoch: $*" >&2
  exit 1
}
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
    fail "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not a number of seconds since 1970"
  echo "$SOURCE_DATE_EPOCH"
  exit 0
fi
# Only this checkout's own history: a copy of the sources inside another repository must not take
# that repository's date.
top=$(git -C "$here" rev-parse --show-toplevel 2>/dev/null) && [ "$(cd "$top" && pwd -P)" = "$here" ] ||
  fail "$here is not a git checkout: set SOURCE_DATE_EPOCH to the release time (seconds since 1970)"
git -C "$here" log -1 --format=%ct 2>/dev/null | grep . ||
  fail "$here has no commit yet: set SOURCE_DATE_EPOCH to the release time (seconds since 1970)"
