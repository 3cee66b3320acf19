// z8probe.so: a small VST 2 module of our own, built on our base classes, that makes what a host
// does visible: every note-on becomes an impulse at its frame on the left output (height =
// velocity / 127) and is echoed to the host as MIDI out at the same frame; the right output
// carries the host's tempo / 1000 (or -1 when the host gives no time); vendor command 1 sends
// automation, an edit bracket and a window size to the host.
#include <cstring>

#include "vst/audioeffect.h"

namespace {

constexpr int32_t kMaxEvents = 256;

class ProbeEffect : public AudioEffectX {
 public:
  explicit ProbeEffect(audioMasterCallback host) : AudioEffectX(host, 2, 2) {
    setNumInputs(1);
    setNumOutputs(2);
    setUniqueID(MakeFourCharId('Z', '8', 'P', 'b'));
    canProcessReplacing();
    isSynth();
    for (int32_t i = 0; i < kMaxEvents; ++i)
      outList.events[i] = reinterpret_cast<VstEvent*>(&out[i]);
  }

  int32_t processEvents(VstEvents* events) override {
    pending = 0;
    for (int32_t i = 0; i < events->numEvents && pending < kMaxEvents; ++i) {
      VstEvent* event = VstEventAt(events, i);
      if (!event || event->type != kVstMidiType) continue;
      const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
      uint8_t status = static_cast<uint8_t>(midi->midiData[0]);
      uint8_t velocity = static_cast<uint8_t>(midi->midiData[2]);
      if ((status & 0xF0) == 0x90 && velocity > 0) notes[pending++] = *midi;
    }
    return 1;
  }

  void processReplacing(float**, float** outputs, int32_t frames) override {
    VstTimeInfo* time = getTimeInfo(kVstTempoValid);
    float tempo =
        time && (time->flags & kVstTempoValid) ? static_cast<float>(time->tempo) : -1000.0f;
    for (int32_t i = 0; i < frames; ++i) {
      outputs[0][i] = 0.0f;
      outputs[1][i] = tempo / 1000.0f;
    }
    for (int32_t i = 0; i < pending; ++i) {
      int32_t frame = notes[i].deltaFrames;
      if (frame >= 0 && frame < frames) outputs[0][frame] += (notes[i].midiData[2] & 0x7F) / 127.0f;
      out[i] = notes[i];
      out[i].midiData[1] = static_cast<char>((notes[i].midiData[1] + 12) & 0x7F);
    }
    if (pending) {
      outList.numEvents = pending;
      sendVstEventsToHost(reinterpret_cast<VstEvents*>(&outList));
    }
    pending = 0;
  }

  void setParameter(int32_t index, float value) override { values[index & 1] = value; }
  float getParameter(int32_t index) override { return values[index & 1]; }
  void getParameterName(int32_t index, char* text) override {
    strcpy(text, index == 0 ? "Gain" : "Pan");
  }
  void getParameterDisplay(int32_t index, char* text) override {
    float2string(values[index & 1], text, kVstMaxParamStrLen);
  }
  void getParameterLabel(int32_t, char* text) override { strcpy(text, "dB"); }
  bool getEffectName(char* text) override { return strcpy(text, "Z8 Probe") != nullptr; }
  bool getVendorString(char* text) override { return strcpy(text, "Zel-88 project") != nullptr; }
  bool getProductString(char* text) override { return strcpy(text, "z8probe") != nullptr; }
  int32_t getVendorVersion() override { return 7; }
  bool getOutputProperties(int32_t index, VstPinProperties* pin) override {
    strcpy(pin->label, index == 0 ? "Probe L" : "Probe R");
    strcpy(pin->shortLabel, index == 0 ? "PL" : "PR");
    pin->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
  }
  int32_t canDo(char* text) override { return strcmp(text, "receiveVstMidiEvent") == 0 ? 1 : 0; }
  intptr_t vendorSpecific(int32_t command, intptr_t value, void*, float opt) override {
    if (command != 1) return 0;
    beginEdit(0);
    setParameterAutomated(0, opt);
    endEdit(0);
    if (canHostDo("sizeWindow") == 1) sizeWindow(static_cast<int32_t>(value), 200);
    return getCurrentProcessLevel();
  }

 private:
  float values[2] = {0.5f, 0.5f};
  VstMidiEvent notes[kMaxEvents] = {};
  int32_t pending = 0;
  VstMidiEvent out[kMaxEvents] = {};
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[kMaxEvents];
  } outList = {};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  try {
    return (new ProbeEffect(host))->getAeffect();
  } catch (...) {
    return nullptr;
  }
}
