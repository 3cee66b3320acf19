#!/usr/bin/env bash
# Runs the engine benchmark and the whole-module benchmark of a build folder.
set -euo pipefail
build=${1:-build}
[ -x "$build/zel88_bench" ] && "$build/zel88_bench" "${@:2}"
[ -x "$build/z8host" ] && ZEL88_HEADLESS=1 "$build/z8host" bench "$build/ZEL-88.so"
