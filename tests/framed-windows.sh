#!/usr/bin/env bash
# The windows under a display server and a window manager, which draw a frame around each window:
# runs the window tests named FramedWindows.* on a screen of 800x600, of 640x480 and of 1366x768,
# and on two monitors of different sizes (1024x768 beside 800x600). Each screen gets a display
# server (Xvfb) and a window manager (openbox) of its own, ended with it. Fails (status 1) when a
# test failed on any screen, whatever could not be set up after it; skipped (status 77), naming
# the screens tried, where the tools are not installed or a screen cannot be set up and no test
# failed before.
# Usage: framed-windows.sh GUI_TESTS (TAV_FRAMED_FILTER, a gtest filter, runs fewer of them)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 GUI_TESTS" >&2; exit 2; }
tests=$1
for tool in Xvfb openbox xrandr xprop xdotool; do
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

tried=   # the screens tried, and those on which tests failed, joined by "; "
failed=
# Ends the run where the screen WHAT cannot be set up (WHY, shown with LOG): failed where a test
# failed on an earlier screen, skipped otherwise.
unready() {
  echo "$2:"
  cat "$3"
  if [ -n "$failed" ]; then
    echo "failed: tests failed on: $failed. Then $1 could not be set up"
    exit 1
  fi
  echo "skipped: $1 could not be set up (screens tried: $tried)"
  exit 77
}

# Starts a display server of SIZE (WxH) and a window manager on it, for the screen WHAT; DISPLAY
# names it after.
start() {
  tried=${tried:+$tried; }$2
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] || unready "$2" "the display server does not start" "$work/xvfb.log"
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  # The window manager has taken the screen once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  unready "$2" "the window manager does not start" "$work/openbox.log"
}

run() {
  echo "== $1"
  TAV_FRAMED_DISPLAY=1 QT_QPA_PLATFORM=xcb "$tests" --gtest_filter="${TAV_FRAMED_FILTER:-FramedWindows.*}" \
    --gtest_brief=1 || failed=${failed:+$failed; }$1
}

for size in 800x600 640x480 1366x768; do
  start "$size" "one screen of $size"
  run "one screen of $size"
  stop
done

# Two monitors side by side on one screen: 1024x768 on the left, 800x600 on the right.
screen="two monitors, 1024x768 and 800x600"
start 1824x768 "$screen"
{ xrandr --setmonitor left 1024/271x768/203+0+0 none &&
  xrandr --setmonitor right 800/211x600/159+1024+0 none; } >"$work/xrandr.log" 2>&1 ||
  unready "$screen" "the monitors cannot be set" "$work/xrandr.log"
run "$screen"
stop
if [ -n "$failed" ]; then
  echo "failed: tests failed on: $failed"
  exit 1
fi
