// The typed byte stream: 16/32/64-bit arrays, 32-bit integers and reals, and strings as a
// 32-bit count and the characters, with an optional byte reversal. Concrete streams supply the
// raw transfer. A read that delivers fewer bytes than asked for, or a string the reader refuses,
// sets a sticky read failure that callers check before they trust what they read.
#pragma once

#include <cstdint>

#include "core/tstr.h"

class TInOut {
 public:
  // The longest string a read accepts (its read buffer holds the text and a zero).
  static constexpr uint32_t kMaxStringRead = 9999;

  TInOut() = default;
  virtual ~TInOut() {}

  virtual void SetSwapBytes(uint32_t flag) { swapBytes = flag; }
  virtual void PutBytes(const void* p, uint32_t n) = 0;
  virtual void WriteDoubles(const double* p, int32_t n);
  virtual void WriteFloats(const float* p, int32_t n);
  virtual void WriteLongs(const int32_t* p, int32_t n);
  virtual void WriteShorts(const int16_t* p, int32_t n);
  virtual void Write(const void* p, uint32_t n);
  virtual uint32_t GetBytes(void* p, uint32_t n) = 0;
  virtual uint32_t ReadDoubles(double* p, int32_t n);
  virtual uint32_t ReadFloats(float* p, int32_t n);
  virtual uint32_t ReadLongs(int32_t* p, int32_t n);
  virtual uint32_t ReadShorts(int16_t* p, int32_t n);
  virtual uint32_t Read(void* p, uint32_t n);
  virtual uint32_t GetMacFormat() { return macFormat; }
  virtual uint32_t GetAuxFlag() { return auxFlag; }
  virtual void SetMacFormat(uint32_t flag) { macFormat = flag; }
  virtual void SetAuxFlag(uint32_t flag) { auxFlag = flag; }

  void WriteBlock(const void* p, uint32_t n);
  uint32_t ReadBlock(void* p, uint32_t n);

  TInOut& operator<<(char c);
  TInOut& operator>>(char& c);
  TInOut& operator<<(int32_t v);
  TInOut& operator>>(int32_t& v);
  TInOut& operator<<(uint32_t v);  // the same four bytes as the signed form
  TInOut& operator>>(uint32_t& v);
  TInOut& operator<<(float v);
  TInOut& operator>>(float& v);
  TInOut& operator<<(const TStr& s);
  // Refuses (leaves the target as it was and sets the read failure) a count above
  // kMaxStringRead, a negative one, or bytes that the stream doesn't deliver.
  TInOut& operator>>(TStr& s);

  // True once a read came up short or a string was refused; stays set until cleared.
  bool ReadFailed() const { return readFailed; }
  // True once a write could not store its bytes (a memory file that could not grow).
  bool WriteFailed() const { return writeFailed; }
  void ClearFailures() {
    readFailed = false;
    writeFailed = false;
  }

 protected:
  void SetReadFailed() { readFailed = true; }
  void SetWriteFailed() { writeFailed = true; }

 private:
  template <class E>
  void WriteArray(const E* p, int32_t n);
  template <class E>
  uint32_t ReadArray(E* p, int32_t n);

  uint32_t swapBytes = 0;
  uint32_t macFormat = 0;
  uint32_t auxFlag = 0;
  bool readFailed = false;
  bool writeFailed = false;
};

uint16_t Swap16(uint16_t v);
uint32_t Swap32(uint32_t v);
uint64_t Swap64(uint64_t v);
