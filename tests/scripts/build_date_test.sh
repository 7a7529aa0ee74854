#!/usr/bin/env bash
# The dates in the built libraries come from the last commit (or from $SOURCE_DATE_EPOCH when
# set), never from the day of building: libjpeg-turbo's version string names the commit's day in
# UTC, a library built with another date is built again, and a checkout without its own history
# stops with a message instead of taking some other date. The checkout here is a copy of the
# scripts in a repository of its own whose one commit is years old, so the day of building is
# never the commit's day; the pinned sources come from build/deps/src when setup made it.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quirtle-build-date-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# new_checkout <folder>: the scripts, in a folder of their own
new_checkout() {
  mkdir -p "$1"
  cp -r "$repo/scripts" "$1/"
}
commit_all() {  # commit_all <folder> <date>
  git -C "$1" init -q &&
    git -C "$1" add -A &&
    GIT_AUTHOR_DATE=$2 GIT_COMMITTER_DATE=$2 git -C "$1" -c user.name=Tests \
      -c user.email=tests@example.invalid commit -q --allow-empty -m "Scripts" ||
    fail "the scratch repository in $1 could not be made"
}

# 23:30 at UTC-5 is already the next day in UTC.
checkout=$work/checkout
new_checkout "$checkout"
commit_all "$checkout" "2001-02-03T23:30:00-05:00"

# Where the time comes from: the commit, the environment, or nowhere (with a message).
nested=$work/outer/quirtle
mkdir -p "$work/outer"
commit_all "$work/outer" "2005-05-05T12:00:00Z"
new_checkout "$nested"
new_checkout "$work/plain"
# case: name | checkout | SOURCE_DATE_EPOCH ("-" unset) | printed time, or a fragment of the error
while IFS='|' read -r name folder epoch expected; do
  if [ "$epoch" = - ]; then
    out=$(env -u SOURCE_DATE_EPOCH "$folder/scripts/source-date-epoch.sh" 2>&1)
  else
    out=$(SOURCE_DATE_EPOCH=$epoch "$folder/scripts/source-date-epoch.sh" 2>&1)
  fi
  status=$?
  case $expected in
    [0-9]*) [ $status -eq 0 ] && [ "$out" = "$expected" ] ||
      fail "$name: expected $expected, got (status $status) $out" ;;
    *) [ $status -ne 0 ] && grep -qF -- "$expected" <<<"$out" ||
      fail "$name: expected a failure saying '$expected', got (status $status) $out" ;;
  esac
done <<CASES
last commit|$checkout|-|981261000
explicit time wins|$checkout|1323777600|1323777600
explicit time not a number|$checkout|yesterday|SOURCE_DATE_EPOCH=yesterday is not a number
no history|$work/plain|-|is not a git checkout: set SOURCE_DATE_EPOCH
inside another repository|$nested|-|is not a git checkout: set SOURCE_DATE_EPOCH
CASES

mirror=$repo/build/deps/src
ls "$mirror"/libjpeg-turbo_*.dsc >/dev/null 2>&1 || mirror=
deps=$work/deps
library=$deps/win32/lib/libjpeg.a
build_day() { strings -a "$library" 2>/dev/null | sed -n 's/^libjpeg-turbo version .* (build \([0-9]*\))$/\1/p'; }

# build_jpeg <SOURCE_DATE_EPOCH, "-" for unset>: one target is enough, the date is the same for both.
build_jpeg() {
  local -a env_args=(-u SOURCE_DATE_EPOCH)
  [ "$1" = - ] || env_args=("SOURCE_DATE_EPOCH=$1")
  env "${env_args[@]}" QUIRTLE_DEPS_DIR="$deps" QUIRTLE_SOURCE_MIRROR="$mirror" \
    "$checkout/scripts/build-libjpeg.sh" win32 >"$work/build.log" 2>&1 ||
    fail "build-libjpeg.sh failed: $(tail -n 20 "$work/build.log")"
}

build_jpeg -
[ "$(build_day)" = 20010204 ] ||
  fail "built with the time unset: the version string says build '$(build_day)', not the commit's day 20010204"

# Built before with another date: built again with the new one.
build_jpeg 1323777600
[ "$(build_day)" = 20111213 ] ||
  fail "built with SOURCE_DATE_EPOCH=1323777600 over a library of another day: build '$(build_day)', not 20111213"

# The same date again: the library stays as it is.
before=$(stat -c '%i %Y' "$library")
build_jpeg 1323777600
[ "$(stat -c '%i %Y' "$library")" = "$before" ] ||
  fail "an up-to-date library was built again"

[ $failures -eq 0 ] && echo "build dates: all cases pass"
exit $((failures > 0))
