// Feeds arbitrary text to the microtuning-file reader: it must answer a result code, and on
// any failure leave all twelve offsets at 0.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "plugin/tuning_file.h"
#include "text_file_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string path = WriteInputFile(data, size);
  if (path.empty()) return 0;
  double offsets[kNumPitchClasses];
  for (double& o : offsets) o = 99.0;
  const int32_t r = ReadTuneMapFile(path.c_str(), "ZEL88TUNEMAP", offsets);
  for (double o : offsets) {
    if (r != 0 && o != 0.0) std::abort();
  }
  return 0;
}
