#!/usr/bin/env bash
# Installs the built module as a user would: the module in ~/.vst (or $VST_PATH), its factory
# bank in the Zel88fx folder beside it, the controller map in the install folder, and the
# "InstallDir" setting; then renders the demo piece through the installed module.
set -euo pipefail
build=${1:-build}
dest=${VST_PATH:-$HOME/.vst}
mkdir -p "$dest/Zel88fx" out
install -m 0755 "$build/ZEL-88.so" "$dest/ZEL-88.so"
[ -f "$build/def.z8a" ] && install -m 0644 "$build/def.z8a" "$dest/Zel88fx/def.z8a"
[ -f presets/controlmap.txt ] && install -m 0644 presets/controlmap.txt "$dest/controlmap.txt"
if [ -x "$build/z8settings" ]; then
  "$build/z8settings" set InstallDir "$dest"
fi
echo "Installed $dest/ZEL-88.so"
if [ -x "$build/z8host" ]; then
  ZEL88_HEADLESS=1 "$build/z8host" info "$dest/ZEL-88.so" >out/info.txt
  sed -n '1,/^programs:/p' out/info.txt
  sed -n '/^programs:/,/^parameters:/p' out/info.txt | sed -n '2,9p'
  echo "  ... (the whole report is in out/info.txt)"
  if [ -f demo/demo.mid ]; then
    ZEL88_HEADLESS=1 "$build/z8host" render "$dest/ZEL-88.so" demo/demo.mid out/demo.wav --program 40
    echo "Rendered the demo piece to out/demo.wav"
  fi
fi
