#!/usr/bin/env bash
# Checks that the C++ sources follow the project's .clang-format, with the clang-format of Debian 12
# (clang-format-14: another version lays some lines out otherwise). Names each file that does
# not, and the command that formats them; status 1 then.
# Usage: check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tool=clang-format-14
if ! command -v "$tool" >/dev/null; then
  echo "check-format: $tool is missing: scripts/bootstrap.sh test installs it" >&2
  exit 1
fi
# The sources of the project: those git knows of in a clone, otherwise every .cpp and .h below
# the source folders (a build folder holds none of its own).
folders=(platform model app tests bench)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
    "${folders[@]/%//*.cpp}" "${folders[@]/%//*.h}")
else
  mapfile -d '' files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
# One run over them all: each line out of place is named as "FILE:LINE:COLUMN: error: ...".
report=$("$tool" --style=file --dry-run "${files[@]}" 2>&1 >/dev/null) || true
unformatted=()
for file in "${files[@]}"; do
  if grep -qF -- "$file:" <<<"$report" &&
    ! "$tool" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done
if [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: ${#files[@]} files follow .clang-format"
  exit 0
fi
echo "check-format: ${#unformatted[@]} files do not follow .clang-format:" >&2
printf '  %s\n' "${unformatted[@]}" >&2
echo "check-format: to format them, run from $PWD:" >&2
printf '  %s -i' "$tool" >&2
printf ' %q' "${unformatted[@]}" >&2
printf '\n' >&2
exit 1
