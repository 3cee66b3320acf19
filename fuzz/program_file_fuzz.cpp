// Feeds arbitrary bytes to the program-file reader, in the file form (32-bit values) or the
// chunk form (bytes), chosen by the last byte, and checks that a refused set changed nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/ifilename.h"
#include "core/imemoryfile.h"
#include "core/tbase.h"
#include "fuzz_support.h"
#include "plugin/file_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  Z8& z8 = FuzzPlugin();
  const bool inChunk = (data[size - 1] & 1) != 0;
  std::vector<uint8_t> bytes(data, data + size);
  EPtr<IFileName> name;
  name->SetMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EPtr<IMemoryFile> stream;
  if (!stream->OpenRead(name.Get()) || !ReadFileHeader(*stream.Get())) return 0;
  const Z8Program& probe = z8.programs[0];
  std::vector<float> before(probe.values, probe.values + kNumStoredParams);
  if (!z8.ReadPrograms(*stream.Get(), inChunk) &&
      std::memcmp(before.data(), probe.values, sizeof(float) * before.size()) != 0) {
    std::abort();  // a refused set must leave the programs as they were
  }
  return 0;
}
