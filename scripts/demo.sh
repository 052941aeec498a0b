#!/usr/bin/env bash
# The main job over the sample reports: Extract from the command line, with settings of its own
# (not the user's), writing into out/.
# Usage: demo.sh [BUILD [OUT [CONFIG]]]   the build folder, the folder the files go to and the
# folder of the settings (out/ and BUILD/demo-config unless given; absolute paths)
set -euo pipefail
build=${1:-build}
# A home, cache and runtime folder of the run's own, removed afterwards: the program and the
# libraries it uses (fonts, Qt's runtime folder) leave nothing in the user's home folder or /tmp.
# Made where the caller's TMPDIR says (a relative one from the caller's folder), by its absolute
# path.
private=$(mktemp -d)
private=$(cd "$private" && pwd -P)
trap 'rm -rf "$private"' EXIT
cd "$(dirname "$0")/.."
root=$PWD
case $build in /*) ;; *) build="$root/$build" ;; esac
out="${2:-$root/out}/"
config="${3:-$build/demo-config}"

mkdir -p "$out" "$config/Ombrel Group"
cat > "$config/Ombrel Group/Tavrin.conf" <<CONF
[Extract]
TVDPath="$out"
DocPath="$out"
DBPath="$out"
CreateTVDFile=1
CreateWordDocument=1
UpdateDB=1
CONF

shopt -s nullglob nocaseglob
reports=(samples/reports/*.rpt)
shopt -u nullglob nocaseglob
echo "demo: Extract over samples/reports/ (${#reports[@]} report files)"
mkdir -p "$private/cache" "$private/runtime"
chmod 700 "$private/runtime"
status=0
HOME="$private" XDG_CACHE_HOME="$private/cache" XDG_RUNTIME_DIR="$private/runtime" \
  XDG_CONFIG_HOME="$config" "$build/app/tavdesk4" -E samples/reports/ || status=$?
echo "demo: exit status $status"
echo "demo: the documentation files went to $out (settings: $config/Ombrel Group/Tavrin.conf)"
ls -l "$out"
exit "$status"
