// The benchmark's patches and notes. The worst-case patch turns on every waveform, sync,
// poly-mod, wheel modulation at full wheel, high resonance and the modulated delay.
#include "bench_scenarios.h"

const std::vector<BenchPatch>& BenchPatches() {
  static const std::vector<BenchPatch> patches = {
      {"default", true, {}},
      {"worst",
       false,
       {
           {0, 0.8f},  {1, 0.8f},   {2, 1.0f},  {3, 1.0f},  {4, 1.0f},   // poly-mod
           {5, 0.5f},  {6, 1.0f},   {7, 1.0f},  {8, 0.3f},  {9, 1.0f},   // oscillator A, sync
           {10, 0.8f}, {11, 0.8f},  {12, 0.3f},                          // mixer
           {14, 0.5f}, {15, 0.9f},  {16, 0.6f}, {17, 0.5f},              // filter
           {18, 0.1f}, {19, 0.5f},  {20, 0.7f}, {21, 0.4f},              // filter envelope
           {22, 0.5f}, {23, 0.5f},  {24, 0.7f}, {25, 0.5f}, {26, 0.5f},  // delay
           {27, 0.2f}, {28, 0.8f},  {30, 1.0f}, {31, 0.5f},              //
           {35, 0.5f}, {36, 1.0f},  {37, 1.0f}, {38, 1.0f},              // LFO
           {39, 0.5f}, {40, 0.55f}, {41, 1.0f}, {42, 1.0f}, {43, 1.0f}, {44, 0.4f},  // osc B
           {47, 0.5f}, {48, 1.0f},  {49, 1.0f}, {50, 1.0f}, {51, 1.0f}, {52, 1.0f},  // wheel
           {55, 0.1f}, {56, 0.5f},  {57, 0.8f}, {58, 0.4f},  // amplifier envelope
           {61, 1.0f}, {64, 1.0f},                           // drift, wheel up
       }},
  };
  return patches;
}

std::vector<RenderEvent> BenchNotes(int32_t voices) {
  std::vector<RenderEvent> notes;
  for (int32_t i = 0; i < voices; ++i)
    notes.push_back({0, 0x90, static_cast<uint8_t>(36 + 2 * i), 100});
  return notes;
}
