// Builds program sets, chunks and program files byte by byte for the reader tests, in either
// byte order, and reads them through a memory file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ifilename.h"
#include "core/imemoryfile.h"
#include "core/tbase.h"

namespace z8test {

class Bytes {
 public:
  explicit Bytes(bool bigEndian = false) : big(bigEndian) {}
  Bytes& Header() {
    const uint8_t order = big ? 2 : 1;
    return Raw({0x3A, order, order, 0x00, 0x00});
  }
  Bytes& Raw(std::initializer_list<uint8_t> bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes& U8(uint8_t v) { return Raw({v}); }
  Bytes& I32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t shift = big ? 24 - 8 * k : 8 * k;
      data.push_back(static_cast<uint8_t>(u >> shift));
    }
    return *this;
  }
  Bytes& F32(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    return I32(bits);
  }
  Bytes& Str(const std::string& s) {
    I32(static_cast<int32_t>(s.size()));
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  bool big;
  std::vector<uint8_t> data;
};

// A memory stream over bytes that the caller keeps alive.
class ByteStream {
 public:
  explicit ByteStream(std::vector<uint8_t>& bytes) {
    name->SetMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->OpenRead(name.Get());
  }
  TInOut& operator*() { return *stream.Get(); }
  IMemoryFile* operator->() { return stream.Get(); }

 private:
  EPtr<IFileName> name;
  EPtr<IMemoryFile> stream;
};

// The bytes of a memory file that was written.
inline std::vector<uint8_t> WrittenBytes(IMemoryFile* file) {
  void* block = nullptr;
  uint32_t size = 0;
  if (!file->GetFileName()->GetMemory(block, size)) return {};
  const uint8_t* p = static_cast<const uint8_t*>(block);
  return std::vector<uint8_t>(p, p + size);
}

}  // namespace z8test
