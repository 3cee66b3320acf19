// The parameter entry point and the conversions of the voice path.
#include "synth/param_model.h"

void Z8::setParameter(int32_t, float) {}

namespace z8model {
double TruncClamped(double x, double, double) {
  return x;
}
int32_t TruncToInt(double, int32_t lo, int32_t) {
  return lo;
}
int32_t PitchClass(double) {
  return 0;
}
float NoteFrequency(const Z8&, double) {
  return 0.0f;
}
float LevelRate(const Z8&, double) {
  return 0.0f;
}
void RepitchOscA(Z8&) {}
void RepitchOscB(Z8&) {}
void UpdateCutoffBase(Z8&) {}
void UpdateGlideStep(Z8&) {}
void UpdateAmpRelease(Z8&) {}
void UpdateFilterRelease(Z8&) {}
void EnterRelease(const Z8EngineState&, Z8Voice&) {}
bool ApplyVoiceParameter(Z8&, int32_t, double) {
  return false;
}
}  // namespace z8model
