// The calling thread's identity as a number, read without allocating, locking or waiting, so
// that the audio thread may ask for it. Never 0.
#pragma once

#include <cstdint>

namespace platform {

uintptr_t CurrentThreadId();

}  // namespace platform
