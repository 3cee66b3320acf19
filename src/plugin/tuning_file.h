// The microtuning text file: an offset in semitones for each of the twelve pitch classes.
#pragma once

#include <cstdint>

constexpr int32_t kNumPitchClasses = 12;

// Reads the file at its full name; answers a result code of the controller-map reader's kind
// (0, -1, -2 or -(10000 + line)). On any failure all twelve offsets are 0.
int32_t ReadTuneMapFile(const char* path, const char* magic, double offsets[kNumPitchClasses]);
