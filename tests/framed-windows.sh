#!/usr/bin/env bash
# The windows under a display server and a window manager, which draw a frame around each window:
# runs the window tests named FramedWindows.* on a screen of 800x600, of 640x480 and of 1366x768,
# and on two monitors of different sizes (1024x768 beside 800x600). Each screen gets a display
# server (Xvfb) and a window manager (openbox) of its own, ended with it. Skipped (status 77)
# where they are not installed or do not start.
# Usage: framed-windows.sh GUI_TESTS (TAV_FRAMED_FILTER, a gtest filter, runs fewer of them)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 GUI_TESTS" >&2; exit 2; }
tests=$1
for tool in Xvfb openbox xrandr xprop; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: $tool is missing (scripts/bootstrap.sh test installs it)"; exit 77; }
done

work=$(mktemp -d)
server=
manager=
stop() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  manager=
  server=
}
trap 'stop; rm -rf "$work"' EXIT

# Starts a display server of SIZE (WxH) and a window manager on it; DISPLAY names it after.
start() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if ! [ -s "$work/display" ]; then
    echo "skipped: the display server does not start:"; cat "$work/xvfb.log"; exit 77
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  # The window manager has taken the screen once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  echo "skipped: the window manager does not start:"; cat "$work/openbox.log"; exit 77
}

status=0
run() {
  echo "== $1"
  TAV_FRAMED_DISPLAY=1 QT_QPA_PLATFORM=xcb "$tests" --gtest_filter="${TAV_FRAMED_FILTER:-FramedWindows.*}" \
    --gtest_brief=1 || status=1
}

for size in 800x600 640x480 1366x768; do
  start "$size"
  run "one screen of $size"
  stop
done

# Two monitors side by side on one screen: 1024x768 on the left, 800x600 on the right.
start 1824x768
xrandr --setmonitor left 1024/271x768/203+0+0 none >/dev/null
xrandr --setmonitor right 800/211x600/159+1024+0 none >/dev/null
run "two monitors, 1024x768 and 800x600"
stop
exit "$status"
