#!/usr/bin/env bash
# What tests/framed-windows.sh ends with when a screen cannot be set up, or a test fails, on the
# first screen, the last or none: it runs the script with stand-ins for the display server, the
# window manager, xprop, xrandr and the window tests, on PATH in a folder of its own.
# Usage: framed-windows-outcome.sh FRAMED_WINDOWS_SH
set -euo pipefail
script=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
# The window manager's start is counted (one a screen); it fails at start number $MANAGER_FAILS
# and the tests fail on screen number $TESTS_FAIL.
cat >"$stubs/Xvfb" <<'STUB'
#!/bin/sh
rm -f "$STUBS/up"
echo 99 >&3
exec sleep 600
STUB
cat >"$stubs/openbox" <<'STUB'
#!/bin/sh
count=$(($(cat "$STUBS/starts" 2>/dev/null || echo 0) + 1))
echo "$count" >"$STUBS/starts"
[ "$count" = "$MANAGER_FAILS" ] && { echo "openbox: cannot start"; exit 1; }
touch "$STUBS/up"
exec sleep 600
STUB
cat >"$stubs/xprop" <<'STUB'
#!/bin/sh
[ -e "$STUBS/up" ] && echo "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x1"
STUB
printf '#!/bin/sh\n' >"$stubs/xrandr"
printf '#!/bin/sh\n' >"$stubs/xdotool"
cat >"$stubs/gui_tests" <<'STUB'
#!/bin/sh
[ "$(cat "$STUBS/starts")" != "$TESTS_FAIL" ]
STUB
chmod +x "$stubs"/*

status=0
# MANAGER_FAILS TESTS_FAIL EXPECTED_STATUS EXPECTED_LINE (a part of a line of the output)
check() {
  rm -f "$stubs/starts" "$stubs/up"
  local got=0 output
  output=$(STUBS=$stubs MANAGER_FAILS=$1 TESTS_FAIL=$2 PATH="$stubs:$PATH" \
    bash "$script" "$stubs/gui_tests" 2>&1) || got=$?
  if [ "$got" -ne "$3" ] || ! grep -qF -- "$4" <<<"$output"; then
    echo "the window manager failing at start $1, the tests on screen $2: status $got" \
      "(expected $3 and a line with \"$4\"):"
    echo "$output"
    status=1
  fi
}
check 1 0 77 "skipped: one screen of 800x600 could not be set up (screens tried: one screen of 800x600)"
check 4 0 77 "(screens tried: one screen of 800x600; one screen of 640x480; one screen of 1366x768; two monitors"
check 4 1 1 "failed: tests failed on: one screen of 800x600. Then two monitors, 1024x768 and 800x600 could not"
check 2 1 1 "failed: tests failed on: one screen of 800x600. Then one screen of 640x480 could not"
check 0 4 1 "failed: tests failed on: two monitors, 1024x768 and 800x600"
check 0 0 0 "== two monitors, 1024x768 and 800x600"
exit "$status"
