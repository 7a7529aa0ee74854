#!/usr/bin/env bash
# two-monitor-session.sh start|stop <session dir> [right|left]
# start: a private Xorg with the dummy video driver showing two monitors, the primary 1280x800
#        and a 1024x768 one to its right (default) or left; the Wine prefix prepared as session.sh
#        prepares it, then without a virtual desktop (a virtual desktop is one monitor by
#        construction); a persistent wineserver. Starting again with the other side moves the
#        second monitor and restarts the wineserver, so every Wine process sees the new layout.
# stop:  ends the wineserver with every Wine process of the prefix, and the Xorg it started.
# Xorg needs root here (it opens the console); the set-up installs xserver-xorg-video-dummy.
set -euo pipefail
action=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh" "$2"
. "$here/x-server.sh"
side=${3:-right}

# The dummy driver keeps one frame buffer for the whole X screen: room for both monitors side by
# side or one above the other.
write_config() {
  mkdir -p "$wine_dir/xorg.conf.d"  # empty: none of the system's snippets apply
  cat >"$wine_dir/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2560 1600
  EndSubSection
EndSection
CONF
}

xorg_running() {
  [ -f "$wine_dir/xorg.pid" ] && kill -0 "$(cat "$wine_dir/xorg.pid")" 2>/dev/null
}

start_xorg() {
  xorg_running && return 0
  command -v Xorg >/dev/null && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
    echo "Xorg with the dummy video driver is not installed (scripts/setup.sh installs it)" >&2
    return 1
  }
  write_config
  # -sharevts -novtswitch: the console stays as it is; -keeptty: the server stays in our
  # session, so whoever ends this session's processes ends it too.
  start_x_server xorg 150 Xorg -config "$wine_dir/xorg.conf" -configdir "$wine_dir/xorg.conf.d" \
    -noreset -nolisten tcp -sharevts -novtswitch -keeptty -logfile "$wine_dir/xorg-server.log" || {
    grep -E '^\[.*\] \(EE\)' "$wine_dir/xorg-server.log" >&2 || true
    return 1
  }
  rm -f "$wine_dir/layout"
}

# The dummy driver's outputs DUMMY0 (primary) and DUMMY1, with modes of our own names.
arrange_monitors() {
  xrandr --newmode quirtle1280x800 83.50 1280 1352 1480 1680 800 803 809 831 -hsync +vsync \
    2>/dev/null || true  # already made on this server
  xrandr --newmode quirtle1024x768 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync \
    2>/dev/null || true
  xrandr --addmode DUMMY0 quirtle1280x800 2>/dev/null || true
  xrandr --addmode DUMMY1 quirtle1024x768 2>/dev/null || true
  xrandr --output DUMMY0 --mode quirtle1280x800 --primary \
    --output DUMMY1 --mode quirtle1024x768 "--$side-of" DUMMY0
  # A full query has the server probe its outputs again. Wine asks only for the current state,
  # which on a new server still lacks the second output until something probed them.
  xrandr --query >/dev/null
}

reg_delete() { "$WINE" reg delete "$@" /f </dev/null >/dev/null 2>&1 || true; }

prepare_prefix() {
  if [ ! -f "$WINEPREFIX/.quirtle-ready" ]; then
    QUIRTLE_USE_DISPLAY=$DISPLAY "$here/session.sh" start "$wine_dir" >/dev/null
    rm -f "$WINEPREFIX/.quirtle-one-desktop-per-monitor"
  fi
  if [ ! -f "$WINEPREFIX/.quirtle-one-desktop-per-monitor" ]; then
    reg_delete 'HKCU\Software\Wine\Explorer' /v Desktop
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
    touch "$WINEPREFIX/.quirtle-one-desktop-per-monitor"
  fi
}

case "$action" in
  start)
    case "$side" in right | left) ;; *) echo "the second monitor goes right or left" >&2; exit 2 ;; esac
    start_xorg
    if [ "$(cat "$wine_dir/layout" 2>/dev/null)" != "$side" ]; then
      "$WINESERVER" -k 2>/dev/null || true  # Wine reads the monitors when its desktop starts
      "$WINESERVER" -w 2>/dev/null || true
      arrange_monitors
      echo "$side" >"$wine_dir/layout"
    fi
    prepare_prefix
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true  # already running: keep it
    "$WINE" cmd /c exit </dev/null >/dev/null 2>&1
    echo "Two-monitor session ready: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX second monitor $side"
    ;;
  stop)
    "$WINESERVER" -k 2>/dev/null || true
    if [ -f "$wine_dir/xorg.pid" ]; then
      pid=$(cat "$wine_dir/xorg.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      rm -f "$wine_dir/xorg.pid" "$wine_dir/display" "$wine_dir/layout"
    fi
    ;;
  *)
    echo "usage: two-monitor-session.sh start|stop <session dir> [right|left]" >&2
    exit 2
    ;;
esac
