// A stream over a byte string for tests: writes append, reads take from the front.
#pragma once

#include <cstring>
#include <string>

#include "core/tinout.h"

class ByteStream : public TInOut {
 public:
  explicit ByteStream(std::string initial = {}) : bytes(std::move(initial)) {}

  void PutBytes(const void* p, uint32_t n) override {
    bytes.append(static_cast<const char*>(p), n);
  }
  uint32_t GetBytes(void* p, uint32_t n) override {
    size_t k = std::min<size_t>(n, bytes.size() - at);
    std::memcpy(p, bytes.data() + at, k);
    at += k;
    return static_cast<uint32_t>(k);
  }

  std::string bytes;
  size_t at = 0;
};
