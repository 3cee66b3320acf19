// The toolkit's millisecond clock and its sleep, used for the pacing of idle passes inside
// mouse loops and for the editor's short waits. Tests may replace both with a virtual clock so
// that paced loops run without real sleeping.
#pragma once

#include <cstdint>

namespace gui_clock {

using TickFn = uint32_t (*)();
using SleepFn = void (*)(uint32_t milliseconds);

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t Ticks();
void Sleep(uint32_t milliseconds);

// Replaces the clock (null restores the real one).
void SetClock(TickFn ticks, SleepFn sleep);

}  // namespace gui_clock
