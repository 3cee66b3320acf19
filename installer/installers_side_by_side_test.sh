#!/usr/bin/env bash
# Both kinds installed in one Wine prefix, the x86 one first: each has its own uninstall entry
# and works; the x64 uninstaller removes exactly the x64 files and entry, after which the x86
# plug-in still finds its bank and, through "InstallDir", its own controller map; the x86
# uninstaller then removes the rest, "InstallDir" with it. Skipped without the x86 build.
# Usage: installers_side_by_side_test.sh X64-SETUP.exe X64-BUILD X86-SETUP.exe X86-BUILD EMULATOR...
set -euo pipefail
setup64=$1 build64=$2 setup86=$3 build86=$4
shift 4
[ -f "$setup86" ] && [ -f "$build86/z8host.exe" ] || { echo "no x86 build beside this one"; exit 77; }
. "$(dirname "$0")/wine_test_lib.sh"
cleanup() {
  remove_all
  rm -f "$output"
}
trap cleanup EXIT
remove_all

declare -A build=([x64]=$build64 [x86]=$build86)
module_of() { echo "C:\\$(programs_of "$1")\\VSTPlugins\\ZEL-88.dll"; }

win "$setup86" /S
settle
win "$setup64" /S
settle
for kind in x86 x64; do
  programs="$prefix/drive_c/$(programs_of $kind)"
  expect_files "the $kind installer" "$programs/VSTPlugins/ZEL-88.dll" \
    "$programs/VSTPlugins/Zel88fx/def.z8a" "$programs/Zel-88/controlmap.txt" \
    "$programs/Zel-88/uninstall-$kind.exe"
  out=$(win reg query "$uninstalls\\Zel-88 ($kind)" /v DisplayName)
  grep -qF "Zel-88 ($kind)" <<<"$out" || fail "no uninstall entry of $kind: $out"
  expect_working "${build[$kind]}" "$(module_of $kind)"
done

programs="$prefix/drive_c/Program Files"
uninstall_leaving_none_of "C:\\Program Files\\Zel-88\\uninstall-x64.exe" \
  "$programs/VSTPlugins/ZEL-88.dll" "$programs/VSTPlugins/Zel88fx" "$programs/Zel-88"
win reg query "$uninstalls\\Zel-88 (x64)" >/dev/null && fail "the x64 uninstaller left its entry"
win reg query "$uninstalls\\Zel-88 (x86)" >/dev/null || fail "the x64 uninstaller took the x86 entry"
programs="$prefix/drive_c/Program Files (x86)"
expect_files "the x64 uninstaller" "$programs/VSTPlugins/ZEL-88.dll" \
  "$programs/VSTPlugins/Zel88fx/def.z8a" "$programs/Zel-88/controlmap.txt" \
  "$programs/Zel-88/uninstall-x86.exe"
expect_working "$build86" "$(module_of x86)"
# InstallDir now names the x86 install folder.
expect_map_read "$build86" "$(module_of x86)" "$programs/Zel-88/controlmap.txt"

uninstall_leaving_none_of "C:\\Program Files (x86)\\Zel-88\\uninstall-x86.exe" \
  "$programs/VSTPlugins/ZEL-88.dll" "$programs/VSTPlugins/Zel88fx" "$programs/Zel-88"
win reg query "$uninstalls\\Zel-88 (x86)" >/dev/null && fail "the x86 uninstaller left its entry"
win reg query "$key" /v InstallDir >/dev/null && fail "the last uninstaller left InstallDir"
echo "installers side by side: each uninstaller removed exactly its own kind"
