#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs each for a bounded time, starting from a seed corpus of valid files.
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_SECONDS (per target, 60).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
export ZEL88_HEADLESS=1
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZEL88_FUZZ=ON -DZEL88_TESTS=OFF >/dev/null
targets=(fuzz_chunk fuzz_program_file fuzz_tune_map fuzz_control_map fuzz_host_calls)
mkdir -p "$build"
cmake --build "$build" --target "${targets[@]}" z8fuzzseeds z8_factory_bank -j "$(nproc)" \
  >"$build/fuzz-build.log" 2>&1 || { tail -n 60 "$build/fuzz-build.log"; exit 1; }

work="$build/fuzz/work"
rm -rf "$work"
mkdir -p "$work/seeds" "$work/chunk" "$work/program_file" "$work/tune_map" "$work/control_map" \
  "$work/host_calls"
"$build/fuzz/z8fuzzseeds" "$work/seeds"
cp "$work"/seeds/chunk_*.bin "$work/chunk/"
cp "$work"/seeds/set_*.bin "$work/program_file/"
[ -f "$build/def.z8a" ] && cp "$build/def.z8a" "$work/program_file/"
cp fuzz/seeds/tune.z8m "$work/tune_map/"
cp fuzz/seeds/controlmap.txt "$work/control_map/"
[ -f presets/controlmap.txt ] && cp presets/controlmap.txt "$work/control_map/presets-controlmap.txt"

export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  echo "== $target for ${seconds}s"
  "$build/fuzz/$target" "$work/$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$name-" 2>"$work/$name.log" \
    || { tail -n 60 "$work/$name.log"; echo "$target failed"; exit 1; }
  tail -n 3 "$work/$name.log"
done
