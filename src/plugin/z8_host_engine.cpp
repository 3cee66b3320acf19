// The host's entry points that feed the synth object (render, events, sample rate, suspend,
// parameters), and the plug-in's side of the synth's listener: the editor, the stored programs
// and the host hear what the engine tells them.
#include "plugin/z8.h"
#include "synth/shared_value.h"

void Z8::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  Render(inputs, outputs, sampleFrames, false);
}

void Z8::process(float** inputs, float** outputs, int32_t sampleFrames) {
  Render(inputs, outputs, sampleFrames, true);
}

int32_t Z8::processEvents(VstEvents* events) {
  try {
    ReceiveEvents(events);
  } catch (...) {
  }
  return 1;
}

void Z8::resume() {
  try {
    wantEvents(1);
  } catch (...) {
  }
}

void Z8::setSampleRate(float rate) {
  SetSampleRate(rate);
}

void Z8::suspend() {
  Suspend();
}

void Z8::setParameter(int32_t index, float value) {
  try {
    if (SetParameter(index, value) && editorLink != nullptr) editorLink->PostUpdate();
  } catch (...) {
    // Nothing in here raises; a host call must never let an exception through.
  }
}

void Z8::KeyShown(int32_t note, bool down) {
  if (editorLink != nullptr) editorLink->KeyDisplay(note, down);
}

void Z8::AllKeysReleased() {
  if (editorLink != nullptr) editorLink->ReleaseAllKeys();
}

bool Z8::MidiLight(bool on) {
  if (editorLink == nullptr) return false;
  editorLink->SetMidiLed(on);
  return true;
}

void Z8::ValueReconverted(int32_t index, float value) {
  if (editorLink != nullptr) {
    editorLink->ParameterChanged(index, value);
    editorLink->PostUpdate();
  }
}

// A global setting is kept in every stored program, so a program change does not undo it.
void Z8::GlobalValueChanged(int32_t index, double v) {
  if (programs == nullptr) return;
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    if (programs[p].values != nullptr)
      StoreShared(programs[p].values[index], static_cast<float>(v));
  }
}

bool Z8::HostTime(Z8HostTime& time) {
  const VstTimeInfo* t = getTimeInfo(kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying);
  if (t == nullptr) return false;
  time.tempo = t->tempo;
  time.ppqPos = t->ppqPos;
  time.playing = (t->flags & kVstTransportPlaying) != 0;
  return true;
}

bool Z8::HostRenders() const {
  return AudioIsActive();
}

void Z8::EngineSetsParameter(int32_t index, float value) {
  setParameter(index, value);
}

void Z8::MidiProgramChange(int32_t number) {
  setProgram(midiBank * 128 + number);
}

void Z8::MidiBankSelect(bool msb, int32_t value) {
  if (msb) {
    BankSelectMsb(value);
  } else {
    BankSelectLsb(value);
  }
}

void Z8::StopAllSound() {
  suspend();
}

void Z8::SendMidiToHost(VstEvents* events) {
  sendVstEventsToHost(events);
}
