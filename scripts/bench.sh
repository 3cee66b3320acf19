#!/usr/bin/env bash
# Runs the engine benchmark and the whole-module benchmark of a build folder; the module's
# figures on its best voice path with those on the scalar path beside them, then Debian's
# amsynth plug-in (when installed) for comparison.
set -euo pipefail
build=${1:-build}
[ -x "$build/zel88_bench" ] && "$build/zel88_bench" "${@:2}"
if [ -x "$build/z8host" ]; then
  ZEL88_HEADLESS=1 "$build/z8host" bench "$build/ZEL-88.so" --also-env ZEL88_SIMD=scalar
  if [ -f /usr/lib/vst/amsynth_vst.so ]; then
    mkdir -p "$HOME/.local/share/amsynth"
    "$build/z8host" bench /usr/lib/vst/amsynth_vst.so
  fi
fi
