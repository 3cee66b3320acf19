// Feeds arbitrary text to the controller-map reader and checks that the maps it leaves stay
// within their ranges and each function and controller number is linked at most once.
#include <cstdint>
#include <cstdlib>

#include "plugin/controller_map.h"
#include "text_file_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string path = WriteInputFile(data, size);
  if (path.empty()) return 0;
  int32_t ccToFunction[128], functionToCc[128], functionTimes64[128];
  int32_t vstToParam[65], paramToVst[65], paramTimes64[65];
  ReadCcRemapFile(path.c_str(), "ZEL88CTLMAP", kDefaultControllerMapRows, kDefaultControllerMap,
                  128, ccToFunction, functionToCc, functionTimes64, 65, vstToParam, paramToVst,
                  paramTimes64);
  for (int32_t n = 0; n < 128; ++n) {
    const int32_t f = ccToFunction[n];
    if (f < -1 || f > 127 || (f >= 0 && functionToCc[f] != n)) std::abort();
  }
  for (int32_t s = 0; s < 65; ++s) {
    const int32_t p = vstToParam[s];
    if (p < -1 || p > 64 || (p >= 0 && paramToVst[p] != s)) std::abort();
  }
  return 0;
}
