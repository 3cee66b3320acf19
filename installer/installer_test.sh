#!/usr/bin/env bash
# The installer, run silently in the build's Wine prefix: the files land where it says, the
# plug-in reads the "InstallDir" it writes (a broken controller map there is reported), finds
# its factory bank beside itself and through "Zel88fx", and the uninstaller removes it all; the
# same into folders outside the ANSI code page and deeper than MAX_PATH.
# Usage: installer_test.sh SETUP.exe BUILD EMULATOR...
set -euo pipefail
setup=$1 build=$2
shift 2
. "$(dirname "$0")/wine_test_lib.sh"
case $setup in
  *x86*) kind=x86 ;;
  *) kind=x64 ;;
esac
programs=$(programs_of $kind)
vst="$prefix/drive_c/$programs/VSTPlugins"
app="$prefix/drive_c/$programs/Zel-88"
module="C:\\$programs\\VSTPlugins\\ZEL-88.dll"
other="$prefix/drive_c/zel88-installer-test"
info() { info_of "$build" "$module"; }
cleanup() {
  remove_all
  rm -rf "$other"
  rm -f "$output"
}
trap cleanup EXIT
remove_all

win "$setup" /S
settle
expect_files "the installer" "$vst/ZEL-88.dll" "$vst/Zel88fx/def.z8a" "$app/controlmap.txt" \
  "$app/uninstall-$kind.exe"
out=$(win reg query "$key" /v InstallDir)
grep -qF "REG_SZ    C:\\$programs\\Zel-88" <<<"$out" || fail "InstallDir is not the install folder: $out"
out=$(win reg query "$uninstalls\\Zel-88 ($kind)" /v UninstallString)
grep -qF "C:\\$programs\\Zel-88\\uninstall-$kind.exe" <<<"$out" || fail "no uninstall entry: $out"
expect_working "$build" "$module"

# The plug-in reads its controller map from InstallDir.
expect_map_read "$build" "$module" "$app/controlmap.txt"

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

uninstall_leaving_none_of "C:\\$programs\\Zel-88\\uninstall-$kind.exe" \
  "$vst/ZEL-88.dll" "$vst/Zel88fx" "$app"
win reg query "$key" /v InstallDir >/dev/null && fail "the uninstaller left InstallDir"
win reg query "$uninstalls\\Zel-88 ($kind)" >/dev/null && fail "the uninstaller left its entry"

# Folders outside the ANSI code page, and deeper than MAX_PATH, for the module and the install.
deep='C:\zel88-installer-test'
while [ ${#deep} -lt 300 ]; do deep="$deep\\deep folder $(printf 'd%.0s' {1..40})"; done
unicode='C:\zel88-installer-test\日本語 ✓'
for folders in "$unicode\\VST|$unicode\\Zel-88" "$deep\\VST|$deep\\Zel-88"; do
  vstdir=${folders%|*} instdir=${folders#*|}
  install_into "$setup" "$vstdir" "$instdir"
  settle
  expect_files "the installer" "$(unix_of "$vstdir\\ZEL-88.dll")" \
    "$(unix_of "$vstdir\\Zel88fx\\def.z8a")" "$(unix_of "$instdir\\controlmap.txt")"
  expect_working "$build" "$vstdir\\ZEL-88.dll"
  expect_map_read "$build" "$vstdir\\ZEL-88.dll" "$(unix_of "$instdir\\controlmap.txt")"
  uninstall_leaving_none_of "$instdir\\uninstall-$kind.exe" "$(unix_of "$vstdir\\ZEL-88.dll")" \
    "$(unix_of "$vstdir\\Zel88fx")" "$(unix_of "$instdir")"
done
echo "installer: installed, read by the plug-in and uninstalled, also in folders of any name"
