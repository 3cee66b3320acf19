// A plain effect for the dispatcher tests: it counts the calls that reach its operations, can
// answer with texts longer than any host buffer, and can throw from every operation.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

#include "vst/aeffeditor.h"
#include "vst/audioeffect.h"

class PlainEffect : public AudioEffectX {
 public:
  static constexpr int32_t kPrograms = 4;
  static constexpr int32_t kParams = 3;

  explicit PlainEffect(audioMasterCallback host = nullptr, int* destroyed = nullptr)
      : AudioEffectX(host, kPrograms, kParams), destroyed(destroyed) {}
  ~PlainEffect() override {
    if (destroyed) ++*destroyed;
  }

  int calls = 0;              // operations reached through the dispatcher or the entries
  bool throwing = false;      // every operation throws
  std::string text = "text";  // what every text operation answers
  int32_t lastIndex = -99;
  float lastValue = -1.0f;
  static constexpr uint8_t kChunk[5] = {1, 2, 3, 4, 5};

  float Rate() const { return sampleRate; }
  int32_t Block() const { return blockSize; }

  void setParameter(int32_t index, float value) override {
    Touch();
    lastIndex = index;
    lastValue = value;
  }
  float getParameter(int32_t index) override {
    Touch();
    return 0.25f * index;
  }
  void processReplacing(float**, float** outputs, int32_t frames) override {
    for (int32_t i = 0; i < frames; ++i) outputs[0][i] = outputs[1][i] = 0.5f;
    Touch();
  }
  void process(float**, float** outputs, int32_t frames) override {
    for (int32_t i = 0; i < frames; ++i) outputs[0][i] += 0.5f;
    Touch();
  }
  void setProgram(int32_t program) override {
    Touch();
    curProgram = program;
  }
  void setProgramName(char* name) override {
    Touch();
    text = name;
  }
  void getProgramName(char* name) override { Write(name); }
  void getParameterName(int32_t, char* out) override { Write(out); }
  void getParameterLabel(int32_t, char* out) override { Write(out); }
  void getParameterDisplay(int32_t, char* out) override { Write(out); }
  bool getEffectName(char* out) override { return Write(out); }
  bool getVendorString(char* out) override { return Write(out); }
  bool getProductString(char* out) override { return Write(out); }
  bool getProgramNameIndexed(int32_t, int32_t, char* out) override { return Write(out); }
  bool canParameterBeAutomated(int32_t) override { return Touch(); }
  bool string2parameter(int32_t index, char* in) override {
    Touch();
    lastIndex = index;
    text = in;
    return true;
  }
  int32_t canDo(char* in) override {
    Touch();
    text = in;
    return strcmp(in, "yes") == 0 ? 1 : -1;
  }
  bool getOutputProperties(int32_t, VstPinProperties* p) override {
    Touch();
    memset(p->label, 'L', sizeof(p->label));  // unterminated on purpose
    memset(p->shortLabel, 'S', sizeof(p->shortLabel));
    p->flags = kVstPinIsActive;
    return true;
  }
  bool getInputProperties(int32_t index, VstPinProperties* p) override {
    return getOutputProperties(index, p);
  }
  bool getParameterProperties(int32_t, VstParameterProperties* p) override {
    Touch();
    p->flags = kVstParameterIsSwitch;
    memset(p->shortLabel, 'S', sizeof(p->shortLabel));
    return true;
  }
  int32_t processEvents(VstEvents*) override { return Touch(); }
  int32_t getChunk(void** data, bool isPreset) override {
    Touch();
    *data = const_cast<uint8_t*>(kChunk);
    return isPreset ? 2 : static_cast<int32_t>(sizeof(kChunk));
  }
  int32_t setChunk(void*, int32_t byteSize, bool) override {
    Touch();
    return byteSize;
  }
  void setSampleRate(float rate) override {
    Touch();
    AudioEffectX::setSampleRate(rate);
  }
  void close() override { Touch(); }
  void suspend() override { Touch(); }
  void resume() override { Touch(); }
  int32_t getMidiProgramName(int32_t, void*) override { return Touch(); }

 private:
  bool Touch() {
    ++calls;
    if (throwing) throw std::runtime_error("plain effect fault");
    return true;
  }
  bool Write(char* out) {
    Touch();
    strcpy(out, text.c_str());
    return true;
  }
  int* destroyed = nullptr;
};

// An editor that counts what reaches it.
class PlainEditor : public AEffEditor {
 public:
  PlainEditor(AudioEffect* effect, int* destroyed = nullptr)
      : AEffEditor(effect), destroyed(destroyed) {}
  ~PlainEditor() override {
    if (destroyed) ++*destroyed;
  }
  bool getRect(ERect** out) override {
    *out = &rect;
    return true;
  }
  bool open(void* window) override {
    systemWindow = window;
    ++opens;
    return true;
  }
  void idle() override { ++idles; }
  int32_t onKeyDown(VstKeyCode& key) override {
    lastKey = key;
    return 1;
  }
  bool setKnobMode(int32_t mode) override {
    knobMode = mode;
    return true;
  }
  ERect rect{0, 0, 300, 400};
  int opens = 0, idles = 0, knobMode = -1;
  VstKeyCode lastKey{};

 private:
  int* destroyed = nullptr;
};
