// Floats that the host's threads and the audio thread both read and write, one value at a time:
// what the host reads back (the parameter values, the tuning) and the stored programs' values,
// which a controller on the audio thread also writes (master tune and volume live in every
// program). Relaxed atomic access: plain loads and stores on the machine, no race for the
// language.
#pragma once

#include <atomic>

static_assert(std::atomic_ref<float>::is_always_lock_free);

inline float LoadShared(const float& value) {
  return std::atomic_ref<float>(const_cast<float&>(value)).load(std::memory_order_relaxed);
}

inline void StoreShared(float& value, float v) {
  std::atomic_ref<float>(value).store(v, std::memory_order_relaxed);
}
