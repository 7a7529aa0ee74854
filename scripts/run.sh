#!/usr/bin/env bash
# Sets up, builds and starts Quirtle under Wine in a virtual desktop: on $DISPLAY when there is
# one, otherwise on a private Xvfb. Pictures are saved beside the exe in run/ (the default save
# folder); the settings file run/Quirtle.ini is read at start. Stop with Ctrl+C.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Quirtle

session="$root/build/run-wine"
if [ -n "${DISPLAY:-}" ]; then
  export QUIRTLE_USE_DISPLAY="$DISPLAY"
fi
tests/wine/session.sh start "$session" 1280x800
cleanup() { tests/wine/session.sh stop "$session"; }
trap cleanup EXIT INT TERM

mkdir -p run
cp build/win64/Quirtle.exe run/Quirtle.exe
echo "Quirtle runs in the Wine desktop on $(cat "$session/display") (right-click its tray icon at the bottom right)."
echo "Pictures go to $root/run/ unless run/Quirtle.ini sets [Save] SavePath."
[ -z "${QUIRTLE_USE_DISPLAY:-}" ] && echo "No \$DISPLAY: the desktop is a private Xvfb; see it with: DISPLAY=$(cat "$session/display") import -window root shot.png"
echo "Stop with Ctrl+C (or the tray menu's 退出(&E))."
tests/wine/wine-run.sh "$session" run/Quirtle.exe
