# Sourced by the test scripts that run LibreOffice: a work folder of the script's own, and
# LibreOffice run with a profile of its own in it.

# Makes the work folder, by its absolute path, and removes it when the script ends. Sets `work`.
make_work_folder() {
  work=$(mktemp -d)
  work=$(cd "$work" && pwd -P)
  trap 'rm -rf "$work"' EXIT
}

# The file URL of the absolute path $1, each byte but letters, digits and "/._~-" written as %XX:
# LibreOffice reads its folders as URLs, and a blank left in one stops it.
file_url() {
  local LC_ALL=C path=$1 url=file:// c i
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    case $c in
      [A-Za-z0-9/._~-]) url+=$c ;;
      *) printf -v c '%%%02X' "'$c"; url+=$c ;;
    esac
  done
  printf '%s\n' "$url"
}

# LibreOffice, headless, with a profile in the work folder (other runs may go side by side) and,
# run as root, a cache of the shared extensions there in place of the system's
# (/var/spool/libreoffice); its temporary files go there too, whatever TMPDIR says (a relative
# one stops it). Its output is dropped; with `office_timeout` set, it is stopped after that many
# seconds.
office_own() {
  local limit=()
  if [ -n "${office_timeout:-}" ]; then limit=(timeout "$office_timeout"); fi
  mkdir -p "$work/office-tmp"
  TMPDIR="$work/office-tmp" "${limit[@]}" soffice \
    -env:UserInstallation="$(file_url "$work/profile")" \
    -env:UNO_SHARED_PACKAGES_CACHE="$(file_url "$work/shared-packages")" --headless "$@" \
    >/dev/null 2>&1
}
