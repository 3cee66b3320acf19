// A name of up to 23 characters that several threads read and write at once: the edit buffer's
// name, which a MIDI program change on the audio thread writes while the host and the editor
// read it. It lives in three 8-byte atomic words, so no access is a data race and none waits;
// a read that meets a write may take some words of the old name and some of the new one for
// that moment, and always finds the terminator in place.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

class Z8SharedName {
 public:
  static constexpr int32_t kSize = 24;  // 23 characters and the terminator

  // The first `keep` characters of text (at most 23; null: empty).
  void Set(const char* text, int32_t keep = kSize - 1) {
    char bytes[kSize] = {};
    if (keep > kSize - 1) keep = kSize - 1;
    for (int32_t n = 0; text && n < keep && text[n]; ++n) bytes[n] = text[n];
    for (int32_t w = 0; w < kWords; ++w) {
      uint64_t word;
      std::memcpy(&word, bytes + 8 * w, 8);
      words[w].store(word, std::memory_order_relaxed);
    }
  }

  // The first `keep` characters into out, which holds keep + 1 bytes.
  void Get(char* out, int32_t keep = kSize - 1) const {
    char bytes[kSize];
    for (int32_t w = 0; w < kWords; ++w) {
      const uint64_t word = words[w].load(std::memory_order_relaxed);
      std::memcpy(bytes + 8 * w, &word, 8);
    }
    bytes[kSize - 1] = 0;
    if (keep > kSize - 1) keep = kSize - 1;
    int32_t n = 0;
    for (; n < keep && bytes[n]; ++n) out[n] = bytes[n];
    out[n] = 0;
  }

  std::string Text() const {
    char text[kSize];
    Get(text);
    return text;
  }

 private:
  static constexpr int32_t kWords = kSize / 8;
  std::atomic<uint64_t> words[kWords] = {};
};
