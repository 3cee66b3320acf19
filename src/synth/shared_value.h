// Values that the host's threads and the audio thread both read and write, one value at a time:
// what the host reads back (the parameter values, the tuning) and the stored programs' values,
// which a controller on the audio thread also writes (master tune and volume live in every
// program); and a stored program's name and voice count, which a program change from MIDI reads
// on the audio thread while a chunk or a file replaces them. Relaxed atomic access: plain loads
// and stores on the machine, no race for the language.
#pragma once

#include <atomic>
#include <cstdint>

static_assert(std::atomic_ref<float>::is_always_lock_free);

inline float LoadShared(const float& value) {
  return std::atomic_ref<float>(const_cast<float&>(value)).load(std::memory_order_relaxed);
}

inline void StoreShared(float& value, float v) {
  std::atomic_ref<float>(value).store(v, std::memory_order_relaxed);
}

inline int32_t LoadShared(const int32_t& value) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(value)).load(std::memory_order_relaxed);
}

inline void StoreShared(int32_t& value, int32_t v) {
  std::atomic_ref<int32_t>(value).store(v, std::memory_order_relaxed);
}

// A stored program's name (24 bytes, always terminated), byte by byte.
template <size_t N>
void StoreSharedName(char (&to)[N], const char* from) {
  bool ended = from == nullptr;
  for (size_t i = 0; i < N; ++i) {
    const char c = ended || i == N - 1 ? 0 : from[i];
    ended = ended || c == 0;
    std::atomic_ref<char>(to[i]).store(c, std::memory_order_relaxed);
  }
}

// Copies the name into `to`, which holds N bytes.
template <size_t N>
void LoadSharedName(const char (&from)[N], char* to) {
  for (size_t i = 0; i < N; ++i) {
    to[i] = std::atomic_ref<char>(const_cast<char&>(from[i])).load(std::memory_order_relaxed);
  }
  to[N - 1] = 0;
}
