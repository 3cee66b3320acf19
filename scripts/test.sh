#!/usr/bin/env bash
# Runs every test of a build folder. Tests never show a box or a dialog (ZEL88_HEADLESS=1);
# the window tests get a virtual X server when there is no display.
set -euo pipefail
build=${1:-build}
export ZEL88_HEADLESS=1
args=(--test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest "${args[@]}"
fi
exec ctest "${args[@]}"
