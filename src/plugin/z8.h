// The plug-in object: one instance of the synthesizer as the host sees it. Z8 is built on the
// headless synth object (Z8Synth, synth/synth.h: the engine, its voices, MIDI in and out) and
// adds the edit buffer, the 512 stored programs, the program position, the state word shared
// with the editor and the host's entry points; it is the synth's listener. Its own member
// functions are defined in files by concern under src/plugin.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "plugin/chunk_store.h"
#include "plugin/shared_name.h"
#include "plugin/z8editor_link.h"
#include "plugin/z8program.h"
#include "plugin/z8ui_flags.h"
#include "synth/synth.h"
#include "vst/audioeffect.h"

class IFileName;
class TInOut;

constexpr int32_t kNumPrograms = 512;
constexpr int32_t kNumHostParams = 65;

class Z8 : public AudioEffectX, private Z8SynthListener, public Z8Synth {
 public:
  explicit Z8(audioMasterCallback audioMaster);
  ~Z8() override;

  // True when the constructor could build every member; the module entry refuses the object
  // otherwise. The failure belongs to this one construction.
  bool InitFailed() const { return initFailed; }

  // --- Host overrides: parameters (parameter model) and host queries ---
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  int32_t getNumAutomatableParameters() override;
  bool canParameterBeAutomated(int32_t index) override;
  bool string2parameter(int32_t index, char* text) override;
  bool getParameterProperties(int32_t index, VstParameterProperties* properties) override;
  bool getOutputProperties(int32_t index, VstPinProperties* properties) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;
  intptr_t vendorSpecific(int32_t lArg1, intptr_t lArg2, void* ptrArg, float floatArg) override;
  int32_t canDo(char* text) override;
  int32_t getMidiProgramName(int32_t channel, void* midiProgramName) override;
  int32_t getCurrentMidiProgram(int32_t channel, void* currentProgram) override;
  int32_t getMidiProgramCategory(int32_t channel, void* category) override;
  bool hasMidiProgramsChanged(int32_t channel) override;
  bool getMidiKeyName(int32_t channel, void* keyName) override;
  bool beginSetProgram() override;
  bool endSetProgram() override;

  // --- Host overrides: rendering, MIDI in, lifecycle ---
  void process(float** inputs, float** outputs, int32_t sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
  int32_t processEvents(VstEvents* events) override;
  void setSampleRate(float rate) override;
  void suspend() override;
  void resume() override;

  // --- Host overrides: programs and chunks ---
  void setProgram(int32_t program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

  // --- Voice allocation: MIDI bank select (the bank lock is the editor's state bit) ---
  void BankSelectMsb(int32_t value);
  void BankSelectLsb(int32_t value);

  // --- Patch import ---
  void ImportPatchDump(const uint8_t* data, int32_t size);

  // --- Program selection ---
  void SelectProgramDigit(int32_t digit);
  void SendProgramChange(int32_t program);
  void GetCurrentProgram(Z8Program** program);
  void SendAllControllers();
  // Loads record p into the edit buffer and moves the position to it, unconditionally.
  void LoadProgram(int32_t p);
  // Loads the current program again once (after a file load replaced the records).
  void ReloadCurrentProgram();

  // --- Program sets, chunks, files ---
  bool ReadPrograms(TInOut& stream, bool inChunk);
  bool WritePrograms(TInOut& stream, IFileName* name, int32_t first, int32_t count, bool inChunk);
  bool LoadFromStream(TInOut& stream, IFileName* name, bool inChunk);
  int32_t LoadProgramsWithDialog();
  int32_t SaveProgramsWithDialog();
  int32_t SaveProgramsAs(int32_t kind);
  void LoadDefaultFile();
  int32_t LoadTuningFile();

  // --- State bits shared with the editor ---
  void ClearUiFlags() { uiFlags.store(0); }
  void SetUiFlags(uint32_t mask) { uiFlags.fetch_or(mask); }
  void ClearUiFlagBits(uint32_t mask) { uiFlags.fetch_and(~mask); }
  bool HasUiFlags(uint32_t mask) const { return (uiFlags.load() & mask) != 0; }

  // The editor, when one exists (the plain plug-in has none).
  Z8EditorLink* EditorLink() const { return editorLink; }
  void SetEditorLink(Z8EditorLink* link) { editorLink = link; }

  // --- Members, in declaration order ---
  // Beside each member, who owns it (the words of synth/synth.h, and):
  //   host: the host's other threads and the editor's, never the audio thread;
  //   built: set while the object is built, read-only after;
  //   or how it is shared: atomic, the change queue, stateLock (taken off the audio thread).

  // built; the records are written off the audio thread under stateLock, each value, name and
  // voice count with atomic access (shared_value.h), as a MIDI program change reads them.
  Z8Program* programs = nullptr;
  int32_t vstToParam[kNumHostParams] = {};    // built
  int32_t paramToVst[kNumHostParams] = {};    // built
  int32_t paramTimes64[kNumHostParams] = {};  // built
  IFileName* lastFolder = nullptr;            // host (the dialogs)
  Z8Voice** voiceTable = nullptr;             // built; the records: engine
  float* savedOutL = nullptr;                 // audio
  float* savedOutR = nullptr;                 // audio
  // The program position: written by every program selection, on any thread.
  std::atomic<int32_t> selBank{0}, selGroup{0}, selNumber{0};
  std::atomic<int32_t> recordBank{0}, recordGroup{0};
  std::atomic<int32_t> midiBank{0};
  std::atomic<uint32_t> uiFlags{0};
  Z8SharedName editName;         // atomic words: any thread
  void* editorWindow = nullptr;  // host (the editor's open and close)
  std::atomic<int32_t> resizeAllowed{1};
  // Taken by whatever writes or reads the state as a whole off the audio thread: a chunk built
  // or restored, the records written by a file or the store.
  std::mutex stateLock;
  Z8ChunkStore chunkStore;  // its own lock: the block each thread's getChunk answered

 protected:
  Z8EditorLink* editorLink = nullptr;  // built
  bool initFailed = false;             // built

 private:
  // The synth's listener (z8_listener.cpp): the editor, the stored programs and the host.
  void KeyShown(int32_t note, bool down) override;
  void AllKeysReleased() override;
  bool MidiLight(bool on) override;
  void ValueReconverted(int32_t index, float value) override;
  void GlobalValueChanged(int32_t index, double v) override;
  bool HostTime(Z8HostTime& time) override;
  bool HostRenders() const override;
  void EngineSetsParameter(int32_t index, float value) override;
  void MidiProgramChange(int32_t number) override;
  void MidiBankSelect(bool msb, int32_t value) override;
  void StopAllSound() override;
  void SendMidiToHost(VstEvents* events) override;
};
