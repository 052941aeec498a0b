#!/usr/bin/env bash
# Checks that the sources follow .clang-format (check-format.sh), then runs every test of a build;
# fails when either fails, the tests running all the same. With TAV_TEST_USER set and run as root
# (as .ci/run does), the tests run as that ordinary user, made when missing: a test that needs
# root, or that writes outside its own temporary folders (into /, say), then fails instead of
# passing unnoticed.
# Usage: test.sh BUILD JOBS
set -euo pipefail
build=$1
jobs=$2
ctest_args=(--test-dir "$build" --output-on-failure -j"$jobs" --timeout 600)
format=0
bash "$(dirname "$0")/check-format.sh" || format=$?
# The tests' status, or the format check's failure where the tests passed.
finish() {
  local status=0
  "$@" || status=$?
  if [ "$status" -eq 0 ] && [ "$format" -ne 0 ]; then
    echo "test.sh: the tests passed, but the sources do not follow .clang-format (see above)" >&2
    status=1
  fi
  exit "$status"
}
user=${TAV_TEST_USER:-}
if [ -z "$user" ] || [ "$(id -u)" -ne 0 ]; then
  finish ctest "${ctest_args[@]}"
fi
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
# The user reads the sources and writes the build folder (the test log, the program's default
# output folder). A tree the user cannot reach (below a private home folder) is not tested as
# root in its place: that would hide the very faults the user is there to show (.ci/run copies
# such a tree first).
case $build in /*) folder=$build ;; *) folder=$PWD/$build ;; esac
if ! runuser -u "$user" -- test -r "$PWD/CMakeLists.txt" -a -x "$folder"; then
  echo "test.sh: $user cannot read $PWD: copy the tree where $user can read it" >&2
  exit 1
fi
chown -R "$user" "$folder"
echo "test.sh: the tests run as $user"
# Root's own temporary folder (TMPDIR) may be closed to the user (mode 0700, as libpam-tmpdir
# makes it): the user's tests then take the system's.
tmp=()
if [ -n "${TMPDIR:-}" ] && ! runuser -u "$user" -- test -d "$TMPDIR" -a -w "$TMPDIR" -a -x "$TMPDIR"; then
  tmp=(-u TMPDIR)
fi
finish runuser -u "$user" -- env "${tmp[@]}" HOME="$(getent passwd "$user" | cut -d: -f6)" \
  ctest "${ctest_args[@]}"
