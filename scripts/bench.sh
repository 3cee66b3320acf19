#!/usr/bin/env bash
# Runs the engine benchmark and the whole-module benchmark of a build folder; the module's
# figures on its best voice path with those on the scalar path beside them, then Debian's
# amsynth plug-in (when installed) for comparison, then, under Wine, each Windows DLL built beside
# this build (build-win32/, build-win64/) on the same scenarios, with its ns per voice-sample
# over the Linux module's of the same run.
#
# The plug-in reads its factory bank from Zel88fx/def.z8a beside its module (for the engine
# benchmark: beside the executable), so both run from a scratch folder laid out that way;
# without it the "default" patch would be the empty program. Then what a host pays to scan and
# start each module (scripts/bench_startup.sh), ours and amsynth in the same run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/Zel88fx"
cp "$build/def.z8a" "$scratch/Zel88fx/def.z8a"
if [ -x "$build/zel88_bench" ]; then
  cp "$build/zel88_bench" "$scratch/"
  "$scratch/zel88_bench" "${@:2}"
fi
if [ -x "$build/z8host" ]; then
  cp "$build/ZEL-88.so" "$scratch/"
  ZEL88_HEADLESS=1 "$build/z8host" bench "$scratch/ZEL-88.so" --also-env ZEL88_SIMD=scalar |
    tee "$scratch/linux.txt"
  others=()
  if [ -f /usr/lib/vst/amsynth_vst.so ]; then
    mkdir -p "$HOME/.local/share/amsynth"
    "$build/z8host" bench /usr/lib/vst/amsynth_vst.so
    others=(/usr/lib/vst/amsynth_vst.so)
  fi
  "$(dirname "$0")/bench_startup.sh" "$build/z8host" "$scratch/ZEL-88.so" "${others[@]}"
fi
# The Windows DLLs, each through its own z8host.exe in its build's Wine prefix; a row's last
# column is its ns per voice-sample over the Linux module's on the same scenario.
for windows in build-win32 build-win64; do
  [ -f "$scratch/linux.txt" ] && [ -f "$windows/ZEL-88.dll" ] && [ -f "$windows/z8host.exe" ] ||
    continue
  grep -qx "ZEL88_LINUX_BUILD:PATH=$build" "$windows/CMakeCache.txt" || continue
  cp "$windows/ZEL-88.dll" "$scratch/"
  echo "$windows/ZEL-88.dll under Wine:"
  export WINEPREFIX="$PWD/$windows/wine-prefix" WINEDEBUG=-all
  ZEL88_HEADLESS=1 wine "$windows/z8host.exe" bench "$(winepath -w "$scratch/ZEL-88.dll")" |
    tr -d '\r' | awk 'NR == FNR { linux[$1 " " $2 " " $3 " " $4] = $6; next }
      FNR == 1 { print $0 "   x Linux"; next }
      { key = $1 " " $2 " " $3 " " $4
        printf "%s %8.2fx\n", $0, (key in linux && linux[key] > 0) ? $6 / linux[key] : 0 }' \
      "$scratch/linux.txt" -
  wineserver -w || true
done
