// The synth object's choice of voice path; its other members are defined in files by concern
// beside this one.
#include "synth/synth.h"

bool Z8Synth::SelectVoicePath(Z8VoicePath path) {
  if (!Z8VoicePathSupported(path)) return false;
  bankStep = Z8BankStepFor(path);
  return true;
}
