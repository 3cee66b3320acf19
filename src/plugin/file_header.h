// The five-byte tag at the start of every program file and host chunk; it also tells a reader
// the byte order of what follows.
#pragma once

#include <cstdint>

class TInOut;

constexpr uint32_t kFileHeaderSize = 5;

// What MatchFileTag found.
enum : int32_t { kTagLittleEndian = 0, kTagBigEndian = 1, kTagNone = 2 };

// Makes the stream little-endian and writes 3A 01 01 00 00.
void WriteFileHeader(TInOut& stream);
// Reads five bytes; for an accepted header sets the stream's byte order and answers true.
bool ReadFileHeader(TInOut& stream);
// Reads count bytes and compares them with the accepted headers.
int32_t MatchFileTag(TInOut& stream, uint32_t count);
