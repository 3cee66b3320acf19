// Base classes of a VST 2 plug-in: AudioEffect holds the effect record, maps the host's
// opcodes onto virtual operations (bounding every index, refusing null pointers, writing texts
// within the sizes the interface gives, and letting no exception reach the host) and wraps the
// host callback; AudioEffectX adds the 2.x queries and host calls. A plug-in derives from
// AudioEffectX and overrides what it answers.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst/aeffect.h"

class AEffEditor;

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
  virtual ~AudioEffect();  // deletes the editor

  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  // The record the module entry hands to the host.
  AEffect* getAeffect() { return &cEffect; }

  // The host's opcodes, already checked; effClose deletes the object after close().
  virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  // --- Lifecycle ---
  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}
  virtual void setSampleRate(float newRate);   // stores a finite rate above 0
  virtual void setBlockSize(int32_t newSize);  // stores a size above 0
  float getSampleRate() const { return sampleRate; }
  int32_t getBlockSize() const { return blockSize; }
  // True from the host's resume (or its first render call) until its suspend: while it holds,
  // the audio thread may be rendering at any moment.
  bool AudioIsActive() const { return audioActive.load(std::memory_order_acquire); }

  // --- Processing ---
  virtual void process(float** inputs, float** outputs, int32_t sampleFrames);  // adds
  virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);

  // --- Parameters (index is within 0..numParams-1 when it comes from the host) ---
  virtual void setParameter(int32_t index, float value);
  virtual float getParameter(int32_t index);
  // Runs setParameter, then tells the host of the change (automation).
  virtual void setParameterAutomated(int32_t index, float value);
  // The text buffers handed to these hold at least 256 bytes; the dispatcher passes on what
  // fits the host's buffer.
  virtual void getParameterLabel(int32_t index, char* label);
  virtual void getParameterDisplay(int32_t index, char* text);
  virtual void getParameterName(int32_t index, char* text);
  virtual float getVu() { return 0.0f; }

  // --- Programs ---
  virtual void setProgram(int32_t program);  // program is within 0..numPrograms-1
  virtual int32_t getProgram() { return curProgram; }
  virtual void setProgramName(char* name);
  virtual void getProgramName(char* name);

  // --- Chunks: bank (isPreset false) or one program; the plug-in owns the data ---
  virtual int32_t getChunk(void** data, bool isPreset = false);
  virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset = false);

  // --- Editor: attaching one sets the has-editor flag, detaching (null) clears it ---
  void setEditor(AEffEditor* newEditor);
  AEffEditor* getEditor() const { return editor; }

  // --- Set-up of the effect record ---
  void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
  void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
  void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
  void setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }
  void canProcessReplacing(bool state = true) { SetFlag(effFlagsCanReplacing, state); }
  void canMono(bool state = true) { SetFlag(effFlagsCanMono, state); }
  void programsAreChunks(bool state = true) { SetFlag(effFlagsProgramChunks, state); }
  void hasVu(bool state = true) { SetFlag(effFlagsHasVu, state); }
  void hasClip(bool state = true) { SetFlag(effFlagsHasClip, state); }
  void noSoundInStop(bool state = true) { SetFlag(effFlagsNoSoundInStop, state); }

  // --- Host calls ---
  int32_t getMasterVersion();  // 0 without a host or from an old one
  bool masterIdle();

  // Text of a value: as many digits as fit maxLen bytes (terminator included), at most six
  // decimals; "Huge!" when the integer part does not fit; "NaN" when not a number.
  static void float2string(float value, char* text, int32_t maxLen);

 protected:
  // The host callback, or 0 when there is none.
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
  void SetFlag(int32_t flag, bool state);

  audioMasterCallback audioMaster = nullptr;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  int32_t blockSize = 1024;
  int32_t numPrograms = 0;
  int32_t numParams = 0;
  std::atomic<int32_t> curProgram{0};  // a program change may come from any thread
  AEffect cEffect;
  std::atomic<bool> audioActive{false};

 private:
  // Checks the opcodes that go to the editor.
  intptr_t DispatchEditor(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  // Keeps the has-editor flag equal to "an editor object exists".
  void SyncEditorFlag();

  // The record's function entries: each finds the object and catches every exception.
  static intptr_t DispatchEntry(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                void* ptr, float opt);
  static void ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames);
  static void ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                    int32_t frames);
  static void SetParameterEntry(AEffect* effect, int32_t index, float value);
  static float GetParameterEntry(AEffect* effect, int32_t index);
};

class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
  ~AudioEffectX() override = default;

  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

  // --- Set-up ---
  void isSynth(bool state = true) { SetFlag(effFlagsIsSynth, state); }

  // --- MIDI and events ---
  virtual int32_t processEvents(VstEvents* events);  // the list is valid during the call

  // --- Parameters ---
  virtual bool canParameterBeAutomated(int32_t index);
  virtual bool string2parameter(int32_t index, char* text);
  virtual bool getParameterProperties(int32_t index, VstParameterProperties* properties);
  virtual int32_t getNumAutomatableParameters();

  // --- Programs ---
  virtual int32_t getNumCategories() { return 1; }
  virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
  virtual bool beginSetProgram() { return false; }
  virtual bool endSetProgram() { return false; }

  // --- Pins (index is within the inputs or outputs) ---
  virtual bool getInputProperties(int32_t index, VstPinProperties* properties);
  virtual bool getOutputProperties(int32_t index, VstPinProperties* properties);

  // --- Identity; the text buffers hold at least 256 bytes ---
  virtual bool getEffectName(char* name);
  virtual bool getVendorString(char* text);
  virtual bool getProductString(char* text);
  virtual int32_t getVendorVersion() { return 0; }
  virtual int32_t getPlugCategory();  // synth when isSynth is set, else unknown
  virtual int32_t getVstVersion() { return kVstVersion; }
  virtual int32_t canDo(char* text);  // 1 yes, -1 no, 0 don't know
  virtual int32_t getTailSize() { return 0; }
  virtual bool setBypass(bool onOff);
  virtual intptr_t vendorSpecific(int32_t lArg1, intptr_t lArg2, void* ptrArg, float floatArg);

  // --- MIDI program names; the records are the host's ---
  virtual int32_t getMidiProgramName(int32_t channel, void* midiProgramName);
  virtual int32_t getCurrentMidiProgram(int32_t channel, void* currentProgram);
  virtual int32_t getMidiProgramCategory(int32_t channel, void* category);
  virtual bool hasMidiProgramsChanged(int32_t channel);
  virtual bool getMidiKeyName(int32_t channel, void* keyName);

  // --- Host calls ---
  bool wantEvents(int32_t filter = 1);
  VstTimeInfo* getTimeInfo(int32_t filter);  // null when the host gives no time
  bool sendVstEventsToHost(VstEvents* events);
  // text holds at least kVstMaxVendorStrLen / kVstMaxProductStrLen bytes; always terminated.
  bool getHostVendorString(char* text);
  bool getHostProductString(char* text);
  int32_t getHostVendorVersion();
  int32_t canHostDo(const char* text);  // 1 yes, -1 no, 0 don't know
  bool updateDisplay();
  bool sizeWindow(int32_t width, int32_t height);
  bool ioChanged();
  bool beginEdit(int32_t index);
  bool endEdit(int32_t index);
  int32_t getCurrentProcessLevel();
};
