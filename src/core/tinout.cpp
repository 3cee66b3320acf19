// The typed stream: byte reversal, array and scalar transfers, and strings with the refusal of
// counts the read buffer can't hold.
#include "core/tinout.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/tmessage.h"

namespace {

void SwapElement(uint16_t& v) {
  v = Swap16(v);
}
void SwapElement(uint32_t& v) {
  v = Swap32(v);
}
void SwapElement(uint64_t& v) {
  v = Swap64(v);
}

template <class E>
struct RawOf;
template <>
struct RawOf<int16_t> {
  typedef uint16_t type;
};
template <>
struct RawOf<int32_t> {
  typedef uint32_t type;
};
template <>
struct RawOf<float> {
  typedef uint32_t type;
};
template <>
struct RawOf<double> {
  typedef uint64_t type;
};

}  // namespace

uint16_t Swap16(uint16_t v) {
  return static_cast<uint16_t>(v << 8 | v >> 8);
}

uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint64_t Swap64(uint64_t v) {
  return static_cast<uint64_t>(Swap32(static_cast<uint32_t>(v))) << 32 |
         Swap32(static_cast<uint32_t>(v >> 32));
}

void TInOut::WriteBlock(const void* p, uint32_t n) {
  PutBytes(p, n);
}

uint32_t TInOut::ReadBlock(void* p, uint32_t n) {
  uint32_t got = GetBytes(p, n);
  if (got < n) SetReadFailed();
  return got;
}

template <class E>
void TInOut::WriteArray(const E* p, int32_t n) {
  if (n <= 0) return;
  uint32_t bytes = static_cast<uint32_t>(n) * sizeof(E);
  if (swapBytes == 0) {
    WriteBlock(p, bytes);
    return;
  }
  typedef typename RawOf<E>::type Raw;
  std::unique_ptr<Raw[]> copy(new (std::nothrow) Raw[static_cast<size_t>(n)]);
  if (!copy) OutOfMemory();
  std::memcpy(copy.get(), p, bytes);
  if (swapBytes == 1)
    for (int32_t i = 0; i < n; ++i) SwapElement(copy[i]);
  WriteBlock(copy.get(), bytes);
}

template <class E>
uint32_t TInOut::ReadArray(E* p, int32_t n) {
  if (n <= 0) return 0;
  uint32_t got = ReadBlock(p, static_cast<uint32_t>(n) * sizeof(E));
  if (swapBytes == 1) {
    typedef typename RawOf<E>::type Raw;
    for (int32_t i = 0; i < n; ++i) {
      Raw r;
      std::memcpy(&r, p + i, sizeof r);
      SwapElement(r);
      std::memcpy(p + i, &r, sizeof r);
    }
  }
  return got / sizeof(E);
}

void TInOut::WriteDoubles(const double* p, int32_t n) {
  WriteArray(p, n);
}
void TInOut::WriteFloats(const float* p, int32_t n) {
  WriteArray(p, n);
}
void TInOut::WriteLongs(const int32_t* p, int32_t n) {
  WriteArray(p, n);
}
void TInOut::WriteShorts(const int16_t* p, int32_t n) {
  WriteArray(p, n);
}
void TInOut::Write(const void* p, uint32_t n) {
  WriteBlock(p, n);
}
uint32_t TInOut::ReadDoubles(double* p, int32_t n) {
  return ReadArray(p, n);
}
uint32_t TInOut::ReadFloats(float* p, int32_t n) {
  return ReadArray(p, n);
}
uint32_t TInOut::ReadLongs(int32_t* p, int32_t n) {
  return ReadArray(p, n);
}
uint32_t TInOut::ReadShorts(int16_t* p, int32_t n) {
  return ReadArray(p, n);
}
uint32_t TInOut::Read(void* p, uint32_t n) {
  return ReadBlock(p, n);
}

TInOut& TInOut::operator<<(char c) {
  WriteBlock(&c, 1);
  return *this;
}

TInOut& TInOut::operator>>(char& c) {
  ReadBlock(&c, 1);
  return *this;
}

TInOut& TInOut::operator<<(uint32_t v) {
  if (swapBytes == 1) v = Swap32(v);
  WriteBlock(&v, 4);
  return *this;
}

TInOut& TInOut::operator>>(uint32_t& v) {
  ReadBlock(&v, 4);
  if (swapBytes == 1) v = Swap32(v);
  return *this;
}

TInOut& TInOut::operator<<(int32_t v) {
  return *this << static_cast<uint32_t>(v);
}

TInOut& TInOut::operator>>(int32_t& v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  *this >> u;
  std::memcpy(&v, &u, 4);
  return *this;
}

TInOut& TInOut::operator<<(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return *this << u;
}

TInOut& TInOut::operator>>(float& v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  *this >> u;
  std::memcpy(&v, &u, 4);
  return *this;
}

TInOut& TInOut::operator<<(const TStr& s) {
  *this << s.Length();
  WriteBlock(s.GetPtr(), static_cast<uint32_t>(s.Length()));
  return *this;
}

TInOut& TInOut::operator>>(TStr& s) {
  uint32_t count = 0;
  if (ReadBlock(&count, 4) < 4) return *this;
  if (swapBytes == 1) count = Swap32(count);
  if (count > kMaxStringRead) {
    SetReadFailed();
    return *this;
  }
  char buffer[kMaxStringRead + 1];
  if (ReadBlock(buffer, count) < count) return *this;
  buffer[count] = '\0';
  TStr text(buffer);
  if (GetMacFormat() != 0) {
    TStr::ReplaceAll(text, "\n", "\r\n");
    static const unsigned char kFrom[7] = {0x80, 0x8A, 0x85, 0x9A, 0x86, 0x9F, 0xA7};
    static const unsigned char kTo[7] = {0xC4, 0xE4, 0xD6, 0xF6, 0xDC, 0xFC, 0xDF};
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(text.Length()) + 1]);
    std::memcpy(bytes.get(), text.GetPtr(), static_cast<size_t>(text.Length()) + 1);
    for (char* p = bytes.get(); *p; ++p)
      for (int i = 0; i < 7; ++i)
        if (static_cast<unsigned char>(*p) == kFrom[i]) {
          *p = static_cast<char>(kTo[i]);
          break;
        }
    text = bytes.get();
  }
  s = text;
  return *this;
}
