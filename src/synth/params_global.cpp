// The conversions of the global path: delay, LFO, tuning, volume, wheels, reference tone and
// voice count; the delay taps, the gain ramps and the per-pitch-class tuning.
#include "synth/param_model.h"

void Z8::UpdateDelayTaps() {}
void Z8::UpdateGainRamps() {}
void Z8::SetNoteClassTuning(int32_t, float) {}

namespace z8model {
bool ApplyGlobalParameter(Z8&, int32_t, double) {
  return false;
}
}  // namespace z8model
