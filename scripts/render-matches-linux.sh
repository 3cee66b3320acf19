#!/usr/bin/env bash
# Reports and renders the demo piece with the Linux module (installed with its factory bank, no
# settings) and has the Windows tests do the same through z8host.exe and compare.
# Usage: render-matches-linux.sh LINUX_BUILD WINDOWS_BUILD EMULATOR...
# Exits 77 (skipped) when there is no Linux build.
set -euo pipefail
linux=$1 windows=$2
shift 2
if [ ! -x "$linux/z8host" ] || [ ! -f "$linux/ZEL-88.so" ] || [ ! -f "$linux/def.z8a" ]; then
  echo "no Linux build in $linux: nothing to compare with"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/module/Zel88fx" "$scratch/config"
cp "$linux/ZEL-88.so" "$scratch/module/"
cp "$linux/def.z8a" "$scratch/module/Zel88fx/"
source=$(cd "$(dirname "$0")/.." && pwd)
export XDG_CONFIG_HOME="$scratch/config" ZEL88_HEADLESS=1
"$linux/z8host" info "$scratch/module/ZEL-88.so" >"$scratch/linux-info.txt" 2>&1
"$linux/z8host" render "$scratch/module/ZEL-88.so" "$source/demo/demo.mid" "$scratch/linux.wav"
ZEL88_REFERENCE_INFO="$scratch/linux-info.txt" ZEL88_REFERENCE_RENDER="$scratch/linux.wav" \
  "$@" "$windows/tests/test_integration.exe" --gtest_filter='Z8hostCli.*MatchesTheReference'
