// Voice allocation: the ring of voices, note on and off, the pedals, unison, the voice count,
// all notes off and the MIDI bank select.
#include "synth/param_model.h"

void Z8::MoveVoiceAfter(int32_t, int32_t) {}
void Z8::NoteOn(int32_t, int32_t) {}
void Z8::NoteOff(int32_t, int32_t) {}
void Z8::ReleaseVoice(int32_t, int32_t) {}
int32_t Z8::StartVoice(int32_t, int32_t) {
  return 1;
}
void Z8::SetNumVoices(int32_t) {}
void Z8::AllNotesOff() {}
void Z8::SustainPedal(int32_t) {}
void Z8::SostenutoPedal(int32_t) {}
void Z8::BankSelectMsb(int32_t) {}
void Z8::BankSelectLsb(int32_t) {}
