// The toolkit's millisecond clock: the monotonic system clock, replaceable by tests.
#include "gui/gui_clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace gui_clock {
namespace {

uint32_t RealTicks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealSleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::atomic<TickFn> gTicks{&RealTicks};
std::atomic<SleepFn> gSleep{&RealSleep};

}  // namespace

uint32_t Ticks() {
  return gTicks.load()();
}
void Sleep(uint32_t milliseconds) {
  gSleep.load()(milliseconds);
}

void SetClock(TickFn ticks, SleepFn sleep) {
  gTicks.store(ticks ? ticks : &RealTicks);
  gSleep.store(sleep ? sleep : &RealSleep);
}

}  // namespace gui_clock
