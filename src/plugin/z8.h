// The plug-in object: one instance of the synthesizer. Z8 owns the edit buffer, the 512 stored
// programs, the program position, the state word shared with the editor, the controller map,
// the engine block with its voices and tables, the delay line, MIDI in and out and the voice
// ring. Its member functions are defined in files by concern under src/synth and src/plugin.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "plugin/chunk_store.h"
#include "plugin/shared_name.h"
#include "plugin/z8editor_link.h"
#include "plugin/z8program.h"
#include "plugin/z8ui_flags.h"
#include "synth/deferred_changes.h"
#include "synth/param_table.h"
#include "synth/spsc_queue.h"
#include "synth/synth_types.h"
#include "synth/voice_bank.h"
#include "synth/z8engine_state.h"
#include "vst/audioeffect.h"

class IFileName;
class TInOut;

constexpr int32_t kNumPrograms = 512;
constexpr int32_t kNumHostParams = 65;

class Z8 : public AudioEffectX {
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
  // The engine's side of a suspend: every voice silent, the delay line zeroed, the pitch wheel
  // centred; when the host has stopped, the editor's queued notes and MIDI are dropped too.
  void SuspendEngine(bool hostStopped);

  // --- Host overrides: programs and chunks ---
  void setProgram(int32_t program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

  // --- Engine state and lifecycle ---
  void InitEngine();
  void UpdateRateCoefficients(float rate);
  float Exp2Lookup(float x) const;
  // Steps the voices on `path` from the next block on; false (and no change) when this build
  // or processor cannot run it.
  bool SelectVoicePath(Z8VoicePath path);

  // --- Parameter model: global path ---
  void UpdateDelayTaps();
  void UpdateGainRamps();
  void SetNoteClassTuning(int32_t pitchClass, float semitones);

  // --- Voice allocation ---
  void MoveVoiceAfter(int32_t anchor, int32_t voice);
  void NoteOn(int32_t note, int32_t velocity);
  void NoteOff(int32_t note, int32_t releaseVelocity);
  void ReleaseVoice(int32_t voice, int32_t releaseVelocity);
  int32_t StartVoice(int32_t voice, int32_t velocity);
  void SetNumVoices(int32_t count);
  void AllNotesOff();
  void SustainPedal(int32_t value);
  void SostenutoPedal(int32_t value);
  void BankSelectMsb(int32_t value);
  void BankSelectLsb(int32_t value);

  // --- Rendering and MIDI in ---
  void StartMidiLight();
  void ProcessMidiUntil(int32_t frame);
  void HandleMidiMessage(uint8_t status, uint8_t data1, uint8_t data2);

  // --- MIDI out and patch import ---
  void SendMidiOut(uint8_t status, int32_t data1, int32_t data2);
  void ImportPatchDump(const uint8_t* data, int32_t size);

  // Entry point for the user-interface thread (on-screen keyboard): the note is queued and
  // handled by the audio thread at the start of its next block.
  void PostUiMidi(uint8_t status, int32_t data1, int32_t data2);

  // --- Changes from the host's other threads (deferred while the audio thread renders) ---
  // True when a change made now must not touch the engine: the host renders, and the calling
  // thread is not inside the render call.
  bool DefersChanges() const;
  // The values the host and the editor read back; they are current at once on every path.
  float ShownValue(int32_t index) const;
  void ShowValue(int32_t index, float value);
  float ShownTuning(int32_t pitchClass) const;
  // The engine's side of a change: a parameter value as setParameter passes it on (after the
  // switch rule), a sample rate, a pitch class's tuning.
  void ApplyParameter(int32_t index, double value);
  void ApplySampleRate(float rate);
  void ApplyNoteClassTuning(int32_t pitchClass, float semitones);
  void ApplyVoiceCount(int32_t count, uint32_t changes);
  // Applies what was recorded while the engine was not the calling thread's, in the order it
  // was made; the audio thread calls it at the start of each block, suspend before it stops.
  void ApplyDeferredChanges();
  // Hands the whole shown state over as one change (the end of a program change or a chunk).
  void PublishStateSnapshot();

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

  // The sample rate the engine runs at (the base class keeps it).
  float SampleRate() const { return sampleRate; }

  // --- Members, in declaration order ---
  // Beside each member, who owns it:
  //   engine: the thread that holds the engine (Z8EngineAccess): the audio thread in its render
  //     call; another thread only while the host does not render;
  //   audio: the audio thread (the host's processEvents and render calls);
  //   host: the host's other threads and the editor's, never the audio thread;
  //   built: set while the object is built, read-only after;
  //   or how it is shared: atomic, the change queue, stateLock (taken off the audio thread).

  // built; the records are written off the audio thread under stateLock, each value, name and
  // voice count with atomic access (shared_value.h), as a MIDI program change reads them.
  Z8Program* programs = nullptr;
  int32_t ccToFunction[kNumControllerFunctions] = {};     // built
  int32_t functionToCc[kNumControllerFunctions] = {};     // built
  int32_t functionTimes64[kNumControllerFunctions] = {};  // built
  int32_t vstToParam[kNumHostParams] = {};                // built
  int32_t paramToVst[kNumHostParams] = {};                // built
  int32_t paramTimes64[kNumHostParams] = {};              // built
  IFileName* lastFolder = nullptr;                        // host (the dialogs)
  Z8EngineState* engineBlock = nullptr;                   // built
  Z8Voice** voiceTable = nullptr;                         // built; the records: engine
  Z8EngineState* engine = nullptr;                        // built; the block: engine
  Z8VoiceBank* voiceBank = nullptr;  // engine: the sounding voices' state while they are stepped
  const Z8BankStep* bankStep = nullptr;  // engine: the bank's step; null: Z8RenderVoice per record
  float* exp2Slope = nullptr;            // built
  float* exp2Table = nullptr;            // built
  float* delayLine = nullptr;            // engine
  bool delayLineClear = false;   // built: construction only, the line is known to hold zeros
  float* paramValues = nullptr;  // atomic access (LoadShared): what the host reads back
  float* savedOutL = nullptr;    // audio
  float* savedOutR = nullptr;    // audio
  int32_t numVoices = 1;         // engine (the host reads shownVoices)
  int32_t eventIndex = 0;        // audio
  int32_t nextEventFrame = kNoEventFrame;  // audio
  int32_t midiLedCountdown = 0;            // audio; other threads ask through midiLightAsked
  std::atomic<bool> midiLightAsked{false};
  // The program position: written by every program selection, on any thread.
  std::atomic<int32_t> selBank{0}, selGroup{0}, selNumber{0};
  std::atomic<int32_t> recordBank{0}, recordGroup{0};
  std::atomic<int32_t> midiBank{0};
  std::atomic<uint32_t> uiFlags{0};
  Z8SharedName editName;              // atomic words: any thread
  void* editorWindow = nullptr;       // host (the editor's open and close)
  VstEvents* midiInEvents = nullptr;  // audio
  VstTimeInfo* timeInfo = nullptr;    // audio
  float lastTempo = 0.0f;             // engine
  std::atomic<int32_t> resizeAllowed{1};
  int32_t sustainPedal = 0;  // engine
  int32_t midiOutCount = 0;  // engine
  struct {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[kMidiOutCapacity];
  } midiOutEvents = {};                                // engine
  VstMidiEvent midiOutRecords[kMidiOutCapacity] = {};  // engine
  // The voice ring: engine.
  int32_t ringNext[kMaxVoices] = {}, ringPrev[kMaxVoices] = {}, voiceNote[kMaxVoices] = {};
  int32_t voiceSustained[kMaxVoices] = {}, voiceSostenuto[kMaxVoices] = {};
  int32_t voiceKeyUp[kMaxVoices] = {};  // the key of the voice's note has been let go
  int32_t freeTail = 0, ringHead = 0, lastUnisonNote = 0;

  // Messages from the user-interface thread to the audio thread: the editor pushes, the engine's
  // holder pops.
  SpscQueue<Z8MidiMessage, 256> uiNoteQueue;     // notes of the on-screen keyboard
  SpscQueue<Z8MidiMessage, 256> uiMidiOutQueue;  // outgoing MIDI made by the editor

  // Changes made on other threads while the host renders, and what the host reads back of
  // them at once: the voice count and the tuning (the values are paramValues).
  Z8DeferredChanges deferred;  // the change queue: any thread records, the engine takes
  std::atomic<int32_t> shownVoices{1};
  // How often the shown voice count changed, and how many of those changes the engine took:
  // a count that changed and came back before the engine saw it still ended the held notes.
  std::atomic<uint32_t> voiceCountChanges{0};
  uint32_t engineVoiceCountChanges = 0;  // engine
  float shownTuning[12] = {};            // atomic access (LoadShared)
  // The values the engine was last given (a new sample rate converts them again): engine.
  float appliedValues[kNumParamValues] = {};
  // The sequence number of the latest change of each slot that the engine has (applied from
  // the record, or made on the audio thread itself, by MIDI), so that an older snapshot does
  // not undo it: engine.
  uint64_t engineSequence[kNumChangeSlots] = {};
  bool applyingDeferred = false;  // engine
  // The thread making a whole change (its parameter calls are handed over as one snapshot).
  std::atomic<uintptr_t> wholeChangeThread{0};
  // Who holds the engine (kEngineRendering, kEngineTaken), and which thread took it.
  std::atomic<uint32_t> engineUse{0};
  std::atomic<uintptr_t> engineTaker{0};
  // Taken by whatever writes or reads the state as a whole off the audio thread: a chunk built
  // or restored, the records written by a file or the store.
  std::mutex stateLock;
  Z8ChunkStore chunkStore;  // its own lock: the block each thread's getChunk answered

 protected:
  Z8EditorLink* editorLink = nullptr;  // built
  bool initFailed = false;             // built
};

// The object that the module entry creates: a Z8 that also creates the editor and forwards every
// parameter change to it.
class Z8Edit : public Z8 {
 public:
  explicit Z8Edit(audioMasterCallback audioMaster);
  ~Z8Edit() override;
  void setParameter(int32_t index, float value) override;
};
