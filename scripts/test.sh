#!/usr/bin/env bash
# Runs every test of a build folder, then, under Wine, those of the Windows builds (build-win32/
# and build-win64/) made beside this build, which they compare themselves with (so a sanitizer
# build's run leaves them out). Tests never show a box or a dialog (ZEL88_HEADLESS=1); the
# window tests (Wine's too) get a virtual X server when there is no display.
set -euo pipefail
build=${1:-build}
export ZEL88_HEADLESS=1
args=(--output-on-failure -j "$(nproc)" --timeout 600)
status=0
run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$1" "${args[@]}"
  else
    ctest --test-dir "$1" "${args[@]}"
  fi
}
run_ctest "$build" || status=1
# Each Windows kind runs in the Wine prefix of its build; its server is waited for at the end.
for windows in build-win32 build-win64; do
  [ -f "$windows/CTestTestfile.cmake" ] || continue
  grep -qx "ZEL88_LINUX_BUILD:PATH=$(realpath "$build")" "$windows/CMakeCache.txt" || continue
  run_ctest "$windows" || status=1
  WINEPREFIX="$PWD/$windows/wine-prefix" wineserver -w || true
done
exit $status
