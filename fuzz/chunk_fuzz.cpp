// Feeds arbitrary bytes to the host-chunk reader, as a bank chunk or as a program chunk (the
// last byte chooses), and checks that a refused chunk changed nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  Z8& z8 = FuzzPlugin();
  const bool isPreset = (data[size - 1] & 1) != 0;
  std::vector<uint8_t> chunk(data, data + size);  // exactly the bytes the host hands over
  std::vector<float> before(z8.paramValues, z8.paramValues + kNumParamValues);
  const int32_t result = z8.setChunk(chunk.data(), static_cast<int32_t>(chunk.size()), isPreset);
  if (result == 0 && std::memcmp(before.data(), z8.paramValues, sizeof(float) * before.size())) {
    std::abort();  // a refused chunk must leave the edit buffer as it was
  }
  void* out = nullptr;
  z8.getChunk(&out, isPreset);
  return 0;
}
