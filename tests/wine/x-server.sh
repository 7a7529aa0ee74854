# Sourced by the session scripts after wine-env.sh.
# start_x_server <name> <first display number> <server> [arguments...]
#   starts "<server> :N arguments..." on the first free display from that number on and waits
#   until it answers; then DISPLAY is :N, and $wine_dir holds <name>.pid, <name>.log (the
#   server's output) and display. Two sessions may start at once (the 64- and 32-bit trees run
#   side by side): the display is ours only when the X lock file names our server.
start_x_server() {
  local name=$1 n=$2 pid
  shift 2
  for _ in $(seq 20); do
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    "$1" ":$n" "${@:2}" </dev/null >"$wine_dir/$name.log" 2>&1 &
    pid=$!
    for _ in $(seq 150); do
      kill -0 "$pid" 2>/dev/null || break
      if [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' \n')" = "$pid" ] &&
         DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        echo "$pid" >"$wine_dir/$name.pid"
        echo ":$n" >"$wine_dir/display"
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    n=$((n + 1))
  done
  echo "$1 did not start" >&2
  cat "$wine_dir/$name.log" >&2
  return 1
}
