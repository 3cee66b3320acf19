#!/usr/bin/env bash
# What a host pays to scan and start a module, for each module given: the scan (`z8host info` in
# a fresh process: instructions counted by callgrind when valgrind is installed, and the median
# time of a few runs), the first and a later instance (`z8host startup`), and the peak resident
# memory of a process without an editor (the scan) and with one (`z8host show` taking a
# screenshot, under Xvfb when there is no display).
# Usage: bench_startup.sh Z8HOST MODULE...
set -euo pipefail
z8host=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ZEL88_HEADLESS=1

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

scan_instructions() {
  if ! command -v valgrind >/dev/null; then
    echo "n/a"
    return
  fi
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$z8host" info "$1" 2>&1 >/dev/null |
    awk '/Collected :/ {print $NF}'
}

scan_millis() {
  for _ in 1 2 3 4 5 6 7; do
    local start end
    start=$(date +%s%N)
    "$z8host" info "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | median | awk '{printf "%.2f", $1 / 1000}'
}

peak_kib() {  # the peak resident memory of the command, in KiB
  /usr/bin/time -f %M -o "$scratch/rss" "$@" >/dev/null 2>&1 || true
  tail -1 "$scratch/rss"
}

editor_peak_kib() {
  local run=()
  if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || {
      echo "n/a"
      return
    }
    run=(xvfb-run -a)
  fi
  "${run[@]}" /usr/bin/time -f %M -o "$scratch/rss" "$z8host" show "$1" \
    --screenshot "$scratch/shot.png" >/dev/null 2>&1 || {
    echo "n/a"
    return
  }
  tail -1 "$scratch/rss"
}

printf '%-20s %14s %9s %10s %10s %11s %11s\n' module "scan instr" "scan ms" "first ms" \
  "later ms" "RSS KiB" "editor KiB"
for module in "$@"; do
  startup=$("$z8host" startup "$module" 2>/dev/null)
  first=$(sed -n 's/^first instance: \([0-9.]*\) ms.*/\1/p' <<<"$startup")
  later=$(sed -n 's/^later instance: \([0-9.]*\) ms.*/\1/p' <<<"$startup")
  printf '%-20s %14s %9s %10s %10s %11s %11s\n' "$(basename "$module")" \
    "$(scan_instructions "$module")" "$(scan_millis "$module")" "$first" "$later" \
    "$(peak_kib "$z8host" info "$module")" "$(editor_peak_kib "$module")"
done
