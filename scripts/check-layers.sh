#!/usr/bin/env bash
# Fails when a file of the engine (src/synth) includes a header of a layer above it: the
# plug-in, the editor, the GUI toolkit or the module. The engine builds and is tested without
# them.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\.\./)*(plugin|editor|gui|module)/'
if grep -rnE "$pattern" src/synth; then
  echo "src/synth includes a header of a layer above it (listed above)" >&2
  exit 1
fi
