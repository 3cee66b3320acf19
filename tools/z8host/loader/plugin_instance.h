// One plug-in instance loaded from a VST 2 module exactly as a host loads it: dlopen or
// LoadLibrary, the entry point VSTPluginMain (else main) with our host callback, the dispatcher,
// parameters and blocks of audio with MIDI events at their frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "loader/vst_host.h"
#include "vst/aeffect.h"

// A MIDI message at a frame of the block it is sent with.
struct BlockEvent {
  int32_t deltaFrames = 0;
  uint8_t status = 0, data1 = 0, data2 = 0;
};

class PluginInstance {
 public:
  PluginInstance();
  ~PluginInstance();  // closes the effect and unloads the module
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // Loads the module, creates the effect, sends open, the host's sample rate and block size.
  bool Load(const std::string& path, std::string* error);
  // Sends close (the plug-in frees itself) and unloads the module.
  void Unload();
  bool Loaded() const { return effect != nullptr; }

  AEffect* Effect() const { return effect; }
  VstHost& Host() { return *host; }

  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);

  // --- Set-up ---
  void SetSampleRate(float rate);
  void SetBlockSize(int32_t frames);
  void Resume();
  void Suspend();
  void SetProgram(int32_t program);  // inside the begin/end brackets
  int32_t Program();

  // --- Parameters and texts (each text read from a 256-byte buffer) ---
  void SetParameter(int32_t index, float value);
  float GetParameter(int32_t index);
  std::string ParameterName(int32_t index);
  std::string ParameterLabel(int32_t index);
  std::string ParameterDisplay(int32_t index);
  std::string ProgramName();
  std::string ProgramNameIndexed(int32_t index);
  std::string EffectName();
  std::string VendorString();
  std::string ProductString();
  int32_t CanDo(const std::string& text);
  bool InputProperties(int32_t index, VstPinProperties* properties);
  bool OutputProperties(int32_t index, VstPinProperties* properties);
  bool ParameterProperties(int32_t index, VstParameterProperties* properties);

  // --- Audio ---
  int32_t NumInputs() const { return effect ? effect->numInputs : 0; }
  int32_t NumOutputs() const { return effect ? effect->numOutputs : 0; }
  // Sends the events (their frames within 0..frames-1) and renders one block into outputs
  // (NumOutputs() channels); silent inputs. replacing false uses the adding process call.
  void ProcessBlock(const std::vector<BlockEvent>& events, int32_t frames, float** outputs,
                    bool replacing = true);
  // The same with the caller's input channels (NumInputs() of them).
  void ProcessBlock(const std::vector<BlockEvent>& events, int32_t frames, float** inputs,
                    float** outputs, bool replacing);
  // Only the events, as a host sends them before a block.
  void SendEvents(const std::vector<BlockEvent>& events);

 private:
  std::string Text(int32_t opcode, int32_t index);

  std::unique_ptr<VstHost> host;
  void* module = nullptr;
  AEffect* effect = nullptr;
  std::vector<VstMidiEvent> midiEvents;
  std::vector<uint8_t> eventList;  // a VstEvents head with its pointer array
  std::vector<std::vector<float>> silence;
  std::vector<float*> silencePointers;
};
