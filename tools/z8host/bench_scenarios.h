// The fixed scenarios of z8host bench: the patches (the module's default program, and a
// worst-case patch given as parameter values) and the notes each voice count plays.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "loader/render.h"

struct BenchPatch {
  const char* name;
  bool useDefault;  // the module's program 0 as it loads, no parameter changes
  std::vector<std::pair<int32_t, float>> parameters;  // setParameter(index, value), in order
};

const std::vector<BenchPatch>& BenchPatches();

// Notes held from frame 0 to the end: one distinct key per voice.
std::vector<RenderEvent> BenchNotes(int32_t voices);

constexpr int32_t kBenchVoices[] = {1, 8, 32};
constexpr int32_t kBenchBlocks[] = {32, 256, 4096};
constexpr int32_t kBenchRates[] = {44100, 48000, 96000};
