// The microtuning file reader.
#include "plugin/tuning_file.h"

int32_t ReadTuneMapFile(const char*, const char*, double offsets[kNumPitchClasses]) {
  for (int32_t i = 0; i < kNumPitchClasses; ++i) offsets[i] = 0.0;
  return -1;
}
