# Shared by the installer tests: the build's Wine prefix from the emulator command, running a
# Windows program with its output, waiting for Wine's server, failing, and the folders a kind
# installs to by default. Sourced with the emulator command in "$@".
prefix=
emulator=("$@")
for a in "${emulator[@]}"; do
  case $a in WINEPREFIX=*) prefix=${a#WINEPREFIX=} ;; esac
done
[ -n "$prefix" ] || { echo "no WINEPREFIX in the emulator command"; exit 1; }
# Command-line arguments reach Windows programs in UTF-8 only under a UTF-8 locale.
export LC_ALL=C.UTF-8
# Output goes through a file: Wine's server, started by a command, would hold a pipe open until it
# exits, seconds later.
output=$(mktemp)
win() {
  local status=0
  "${emulator[@]}" "$@" >"$output" 2>&1 || status=$?
  tr -d '\r' <"$output"
  return $status
}
settle() { WINEPREFIX=$prefix wineserver -w; }
fail() { echo "FAIL: $*"; exit 1; }
key='HKCU\Software\Velmora\Zel-88'
uninstalls='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The Program Files folder of a kind (x86 or x64) in the 64-bit prefix.
programs_of() {
  case $1 in
    x86) echo 'Program Files (x86)' ;;
    *) echo 'Program Files' ;;
  esac
}
# The Unix path of a Windows path on drive C: of the prefix.
unix_of() {
  local path=${1#C:\\}
  echo "$prefix/drive_c/${path//\\//}"
}
# Runs the installer silently into the VST and install folders given. "/D=" must be unquoted
# even with blanks, so the line goes to cmd.exe whole: Wine would quote an argument with blanks.
install_into() {
  local setup="Z:${1//\//\\}"
  win cmd /c "$setup /S /VSTDIR=$2 /D=$3"
}
# z8host (of the given build) on a module, headless: its information with the boxes it shows.
info_of() { ZEL88_HEADLESS=1 win "$1/z8host.exe" info "$2"; }
# The module found its factory bank and its install folder's controller map.
expect_working() {
  local out
  out=$(info_of "$1" "$2")
  grep -q 'cannot find the default file' <<<"$out" && fail "$2 found no bank: $out"
  grep -q '^  0: "empty \.\.\."' <<<"$out" && fail "$2 has no factory programs: $out"
  grep -q 'controlmap' <<<"$out" && fail "$2 refused its controller map: $out"
  return 0
}
# The module reads the controller map file (a Unix path) of its install folder: a broken one there
# is reported. The map is put back afterwards.
expect_map_read() {
  local out
  cp "$3" "$3.good"
  printf 'ZEL88CTLMAP1\nthis is no map line\n' >"$3"
  out=$(info_of "$1" "$2")
  mv "$3.good" "$3"
  grep -q 'Error in file controlmap.txt at line 2' <<<"$out" || fail "$2 didn't read $3: $out"
  return 0
}
# Each of the Unix paths after the first argument (what would have left them out) is a file.
expect_files() {
  local who=$1 f
  shift
  for f in "$@"; do
    [ -f "$f" ] || fail "$who left no $f"
  done
}
# Runs an uninstaller (a Windows path) silently; then none of the Unix paths after it may exist.
uninstall_leaving_none_of() {
  local f
  win "$1" /S
  settle
  shift
  for f in "$@"; do
    [ ! -e "$f" ] || fail "the uninstaller left $f"
  done
}
# Removes what a failed run left of either kind: its files, through its uninstaller, its entry
# and the settings key, so that the next run starts from nothing.
remove_all() {
  local kind programs
  for kind in x64 x86; do
    programs=$(programs_of $kind)
    if [ -f "$prefix/drive_c/$programs/Zel-88/uninstall-$kind.exe" ]; then
      win "C:\\$programs\\Zel-88\\uninstall-$kind.exe" /S >/dev/null || true
      settle
    fi
    win reg delete "$uninstalls\\Zel-88 ($kind)" /f >/dev/null || true
  done
  win reg delete "$key" /f >/dev/null || true
  settle
}
