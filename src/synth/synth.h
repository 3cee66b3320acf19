// The synthesizer without a host: the engine block with its voices and tables, the delay line,
// the voice bank, the voice ring, MIDI in and out, the queues from the user-interface thread
// and the record of changes made while the audio thread renders. It renders blocks, takes
// parameter values, notes and the host's event list, and tells its listener what the world
// around it must know. The plug-in object is built on it.
#pragma once

#include <atomic>
#include <cstdint>

#include "synth/deferred_changes.h"
#include "synth/param_table.h"
#include "synth/spsc_queue.h"
#include "synth/synth_listener.h"
#include "synth/synth_types.h"
#include "synth/voice_bank.h"
#include "synth/z8engine_state.h"
#include "vst/aeffect.h"

class Z8Synth {
 public:
  explicit Z8Synth(Z8SynthListener& listener) : listener(listener) {}
  Z8Synth(const Z8Synth&) = delete;
  Z8Synth& operator=(const Z8Synth&) = delete;

  // --- The face the plug-in feeds ---
  // Renders one block into outputs[0] and outputs[1] (each may be null) from the mono input
  // inputs[0] (may be null), adding to what the outputs hold when accumulate is set; the event
  // list given before is used up by it. Never raises.
  void Render(float** inputs, float** outputs, int32_t frames, bool accumulate);
  // The host's event list for the next block (valid until that block ends).
  void ReceiveEvents(VstEvents* events);
  // A parameter value from outside: shown at once, applied now or handed to the audio thread.
  // False when nothing was taken (an index out of range, a value that is not a number, the
  // spare index).
  bool SetParameter(int32_t index, float value);
  void SetSampleRate(float rate);
  // Every voice silent and the delay line zeroed, now or, while the host renders on another
  // thread, at the start of the next block.
  void Suspend();
  // The engine's side of a suspend: every voice silent, the delay line zeroed, the pitch wheel
  // centred; when the host has stopped, the editor's queued notes and MIDI are dropped too.
  void SuspendEngine(bool hostStopped);

  // --- Engine state and lifecycle ---
  void InitEngine();
  void UpdateRateCoefficients(float rate);
  float Exp2Lookup(float x) const;
  // Steps the voices on `path` from the next block on; false (and no change) when this build
  // or processor cannot run it.
  bool SelectVoicePath(Z8VoicePath path);
  // The sample rate the engine runs at.
  float SampleRate() const { return sampleRate; }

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

  // --- Rendering and MIDI in ---
  void StartMidiLight();
  void ProcessMidiUntil(int32_t frame);
  void HandleMidiMessage(uint8_t status, uint8_t data1, uint8_t data2);

  // --- MIDI out ---
  void SendMidiOut(uint8_t status, int32_t data1, int32_t data2);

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
  // The engine's side of a change: a parameter value as SetParameter passes it on (after the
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

  // --- Members ---
  // Beside each member, who owns it:
  //   engine: the thread that holds the engine (Z8EngineAccess): the audio thread in its render
  //     call; another thread only while the host does not render;
  //   audio: the audio thread (the host's processEvents and render calls);
  //   built: set while the object is built, read-only after;
  //   or how it is shared: atomic, the change queue.
  Z8SynthListener& listener;                              // built
  int32_t ccToFunction[kNumControllerFunctions] = {};     // built
  int32_t functionToCc[kNumControllerFunctions] = {};     // built
  int32_t functionTimes64[kNumControllerFunctions] = {};  // built
  Z8EngineState* engineBlock = nullptr;                   // built
  Z8EngineState* engine = nullptr;                        // built; the block: engine
  Z8VoiceBank* voiceBank = nullptr;  // engine: the sounding voices' state while they are stepped
  const Z8BankStep* bankStep = nullptr;  // engine: the bank's step; null: Z8RenderVoice per record
  float* exp2Slope = nullptr;            // built
  float* exp2Table = nullptr;            // built
  float* delayLine = nullptr;            // engine
  bool delayLineClear = false;   // built: construction only, the line is known to hold zeros
  float* paramValues = nullptr;  // atomic access (LoadShared): what the host reads back
  float sampleRate = 44100.0f;   // engine
  int32_t numVoices = 1;         // engine (the host reads shownVoices)
  int32_t eventIndex = 0;        // audio
  int32_t nextEventFrame = kNoEventFrame;  // audio
  int32_t midiLedCountdown = 0;            // audio; other threads ask through midiLightAsked
  std::atomic<bool> midiLightAsked{false};
  VstEvents* midiInEvents = nullptr;  // audio
  float lastTempo = 0.0f;             // engine
  int32_t sustainPedal = 0;           // engine
  int32_t midiOutCount = 0;           // engine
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
};
