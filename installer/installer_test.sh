#!/usr/bin/env bash
# The installer, run silently in the build's Wine prefix: the files land where it says, the
# plug-in reads the "InstallDir" it writes (a broken controller map there is reported), finds
# its factory bank beside itself and through "Zel88fx", and the uninstaller removes it all.
# Usage: installer_test.sh SETUP.exe BUILD EMULATOR...
set -euo pipefail
setup=$1 build=$2
shift 2
emulator=("$@")
prefix=
for a in "${emulator[@]}"; do
  case $a in WINEPREFIX=*) prefix=${a#WINEPREFIX=} ;; esac
done
[ -n "$prefix" ] || { echo "no WINEPREFIX in the emulator command"; exit 1; }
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
case $setup in
  *x86*) programs='Program Files (x86)' ;;
  *) programs='Program Files' ;;
esac
vst="$prefix/drive_c/$programs/VSTPlugins"
app="$prefix/drive_c/$programs/Zel-88"
module="C:\\$programs\\VSTPlugins\\ZEL-88.dll"
other="$prefix/drive_c/zel88-installer-test"
info() { ZEL88_HEADLESS=1 win "$build/z8host.exe" info "$module"; }
cleanup() {
  rm -rf "$other"
  win reg delete "$key" /f >/dev/null || true
  settle
  rm -f "$output"
}
trap cleanup EXIT
win reg delete "$key" /f >/dev/null || true

win "$setup" /S
settle
for f in "$vst/ZEL-88.dll" "$vst/Zel88fx/def.z8a" "$app/controlmap.txt" "$app/uninstall.exe"; do
  [ -f "$f" ] || fail "the installer left no $f"
done
out=$(win reg query "$key" /v InstallDir)
grep -qF "REG_SZ    C:\\$programs\\Zel-88" <<<"$out" || fail "InstallDir is not the install folder: $out"

out=$(info)
grep -q 'cannot find the default file' <<<"$out" && fail "the bank beside the module wasn't found: $out"
grep -q '^  0: "empty \.\.\."' <<<"$out" && fail "the factory programs are missing: $out"
grep -q 'controlmap' <<<"$out" && fail "the installed controller map was refused: $out"

# The plug-in reads its controller map from InstallDir: a broken one there is reported.
mkdir -p "$other"
cp "$app/controlmap.txt" "$other/map"
printf 'ZEL88CTLMAP1\nthis is no map line\n' >"$app/controlmap.txt"
out=$(info)
grep -q 'Error in file controlmap.txt at line 2' <<<"$out" || fail "InstallDir's map wasn't read: $out"
cp "$other/map" "$app/controlmap.txt"

# "Zel88fx" names the bank's folder; a folder without it makes the plug-in ask for it.
mkdir -p "$other/bank" "$other/empty"
mv "$vst/Zel88fx/def.z8a" "$other/bank/def.z8a"
win reg add "$key" /v Zel88fx /d 'C:\zel88-installer-test\bank' /f >/dev/null
out=$(info)
grep -q 'cannot find the default file' <<<"$out" && fail "the bank wasn't found through Zel88fx: $out"
win reg add "$key" /v Zel88fx /d 'C:\zel88-installer-test\empty' /f >/dev/null
out=$(info)
grep -q 'cannot find the default file' <<<"$out" || fail "a Zel88fx folder without the bank: $out"
win reg delete "$key" /v Zel88fx /f >/dev/null
mv "$other/bank/def.z8a" "$vst/Zel88fx/def.z8a"

win "C:\\$programs\\Zel-88\\uninstall.exe" /S
settle
for f in "$vst/ZEL-88.dll" "$vst/Zel88fx" "$app"; do
  [ ! -e "$f" ] || fail "the uninstaller left $f"
done
win reg query "$key" /v InstallDir >/dev/null && fail "the uninstaller left InstallDir"
echo "installer: installed, read by the plug-in and uninstalled"
