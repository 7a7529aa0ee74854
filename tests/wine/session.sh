#!/usr/bin/env bash
# session.sh start|stop <session dir> [WxH] [depth]
# start: a private Xvfb on a free display, the Wine prefix prepared once per folder (virtual
#        Default desktop, CJK font substitutes, no first-run prompts), a persistent wineserver.
# stop:  ends the wineserver with every Wine process of the prefix, and the Xvfb it started.
set -euo pipefail
action=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh" "$2"
. "$here/x-server.sh"
size=${3:-1280x800}
depth=${4:-24}  # colour depth of the private Xvfb: 24 (32 bits per pixel) or 16 (RGB565)

start_xvfb() {
  if [ -n "${QUIRTLE_USE_DISPLAY:-}" ]; then  # an existing display (the run script on a desktop)
    echo "$QUIRTLE_USE_DISPLAY" >"$wine_dir/display"
    export DISPLAY="$QUIRTLE_USE_DISPLAY"
    return 0
  fi
  if [ -f "$wine_dir/xvfb.pid" ] && kill -0 "$(cat "$wine_dir/xvfb.pid")" 2>/dev/null; then
    return 0
  fi
  start_x_server xvfb 90 Xvfb -screen 0 "${size}x${depth}" -nolisten tcp -noreset
}

reg_add() { "$WINE" reg add "$@" /f </dev/null >/dev/null 2>&1; }

# A prefix made before 32-bit Wine was installed has no 32-bit system DLLs, and 32-bit programs
# then fail with "could not load kernel32.dll": such a prefix is updated once.
add_32bit_part() {
  [ -x /usr/lib/wine/wine ] || return 0
  [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] && return 0
  "$WINE" wineboot -u </dev/null >>"$wine_dir/wineboot.log" 2>&1
}

prepare_prefix() {
  if [ -f "$WINEPREFIX/.quirtle-ready" ]; then
    add_32bit_part
    return 0
  fi
  rm -rf "$WINEPREFIX"
  "$WINE" wineboot -i </dev/null >"$wine_dir/wineboot.log" 2>&1
  # Hotkeys and input are per desktop: make the Default desktop a virtual one, so every program
  # of the session (Quirtle, the driver, programs holding hotkeys) shares it.
  reg_add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
  reg_add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size"
  for font in SimSun NSimSun SimHei 'Microsoft YaHei' 'MS Song' 'Microsoft JhengHei' PMingLiU MingLiU; do
    reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d 'WenQuanYi Micro Hei'
  done
  reg_add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  "$WINESERVER" -w </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.quirtle-ready"
}

case "$action" in
  start)
    start_xvfb
    prepare_prefix
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true  # already running: keep it
    # The first process after a fresh server starts services that inherit its output: give
    # them /dev/null instead of the test runner's pipe.
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1
    echo "Wine session ready: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
    ;;
  stop)
    "$WINESERVER" -k 2>/dev/null || true
    if [ -f "$wine_dir/xvfb.pid" ]; then
      kill "$(cat "$wine_dir/xvfb.pid")" 2>/dev/null || true
      rm -f "$wine_dir/xvfb.pid" "$wine_dir/display"
    fi
    ;;
  *)
    echo "usage: session.sh start|stop <session dir> [WxH] [depth]" >&2
    exit 2
    ;;
esac
