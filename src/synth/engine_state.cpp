// The engine's lifecycle: building the exp2 tables, the sample-rate constants, the host's
// sample-rate change and suspend.
#include "plugin/z8.h"

void Z8::InitEngine() {}
void Z8::UpdateRateCoefficients(float) {}
float Z8::Exp2Lookup(float) const {
  return 0.0f;
}
void Z8::setSampleRate(float rate) {
  AudioEffectX::setSampleRate(rate);
}
void Z8::suspend() {}
