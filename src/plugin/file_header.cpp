// The file header: writing it, and recognising the four accepted forms.
#include "plugin/file_header.h"

#include <cstring>

#include "core/tinout.h"

namespace {

constexpr unsigned char kWrittenHeader[kFileHeaderSize] = {0x3A, 0x01, 0x01, 0x00, 0x00};

}  // namespace

void WriteFileHeader(TInOut& stream) {
  stream.SetSwapBytes(0);
  stream.Write(kWrittenHeader, kFileHeaderSize);
}

int32_t MatchFileTag(TInOut& stream, uint32_t count) {
  if (count != kFileHeaderSize) return kTagNone;
  unsigned char bytes[kFileHeaderSize] = {};
  if (stream.Read(bytes, kFileHeaderSize) != kFileHeaderSize) return kTagNone;
  if (bytes[0] != 0x3A || bytes[1] != bytes[2] || bytes[3] != 0 || bytes[4] > 1) return kTagNone;
  if (bytes[1] == 1) return kTagLittleEndian;
  if (bytes[1] == 2) return kTagBigEndian;
  return kTagNone;
}

bool ReadFileHeader(TInOut& stream) {
  const int32_t tag = MatchFileTag(stream, kFileHeaderSize);
  if (tag == kTagNone) return false;
  stream.SetSwapBytes(tag == kTagBigEndian ? 1 : 0);
  return true;
}
