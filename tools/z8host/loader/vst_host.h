// The host side of the VST 2 interface for z8host and the integration tests: answers the
// plug-in's callback (version 2400, time with a configurable tempo and transport, canDo,
// vendor and product strings, sizeWindow, sample rate, block size, process level) and records
// what the plug-in sends (automation, edits, outgoing MIDI, window sizes).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "vst/aeffect.h"

struct HostConfig {
  double tempo = 120.0;       // passed on as it is, even when not a usable tempo
  bool timeAvailable = true;  // false: getTime answers null
  bool playing = true;
  int32_t timeSigNumerator = 4;
  int32_t timeSigDenominator = 4;
  bool canSizeWindow = true;  // the answer to canDo "sizeWindow" and whether sizeWindow works
  bool offline = false;       // process level offline instead of real-time while processing
  int32_t version = kVstVersion;
};

struct HostAutomation {
  int32_t index;
  float value;
};

struct HostMidiOut {
  int64_t blockStart;  // transport position of the block in which it was sent
  int32_t deltaFrames;
  int32_t type;
  uint8_t bytes[4];
};

struct HostWindowSize {
  int32_t width, height;
};

// What the plug-in has sent since the last Clear.
struct HostRecord {
  std::vector<HostAutomation> automation;
  std::vector<int32_t> beginEdits, endEdits;
  std::vector<HostMidiOut> midiOut;
  std::vector<HostWindowSize> sizeWindows;
  std::vector<int32_t> otherOpcodes;  // opcodes this host does not know
  int32_t wantMidi = 0;
  int32_t updateDisplays = 0;
  int32_t idles = 0;
  int32_t ioChanges = 0;
};

class VstHost {
 public:
  HostConfig config;
  float sampleRate = 44100.0f;
  int32_t blockSize = 512;
  int64_t samplePos = 0;   // transport position of the block being processed
  bool inProcess = false;  // inside process or processReplacing

  // The callback handed to modules. It finds its host through the effect's user field, or,
  // for calls made while a module creates its effect, the host bound to the calling thread.
  static intptr_t Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                           void* ptr, float opt);

  // Binds this host to the calling thread while a module's entry point runs.
  class CreationScope {
   public:
    explicit CreationScope(VstHost* host);
    ~CreationScope();

   private:
    VstHost* previous;
  };

  HostRecord Record() const;  // a copy
  void Clear();

 private:
  intptr_t Answer(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                  float opt);
  void RecordEvents(const VstEvents* events);
  void FillTime();

  mutable std::mutex mutex;
  HostRecord record;
  VstTimeInfo time{};
  bool transportReported = false;
};
