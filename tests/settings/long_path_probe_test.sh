#!/usr/bin/env bash
# long_path_probe_test.sh <wine-run.sh> <session dir> <settings_path_probe.exe>
# Runs the probe from a folder whose path is longer than MAX_PATH (Wine's own process start
# takes such paths, CreateProcess does not) and checks the folder and settings path it reports.
set -euo pipefail
run=$1
session=$2
probe=$3
base=$(mktemp -d "$(dirname "$probe")/long_path.XXXXXX")
trap 'rm -rf "$base"' EXIT
folder=$base
while [ ${#folder} -le 300 ]; do
  folder="$folder/a rather long folder name for the path test"
done
mkdir -p "$folder"
cp "$probe" "$folder/"
windows() { printf 'Z:%s' "${1//\//\\}"; }
"$run" "$session" "$folder/$(basename "$probe")" "$(windows "$base/seen.txt")" </dev/null
expected="$(windows "$folder")\\
$(windows "$folder")\\Quirtle.ini"
seen=$(cat "$base/seen.txt")
if [ "$seen" != "$expected" ]; then
  printf 'expected:\n%s\nseen:\n%s\n' "$expected" "$seen" >&2
  exit 1
fi
echo "folder of a ${#folder}-character path reported correctly"
