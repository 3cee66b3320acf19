// One plug-in instance loaded from a module, driven through the VST 2 interface.
#include "loader/plugin_instance.h"

#include <cstring>

#include "loader/module_library.h"

namespace {

typedef AEffect* (*EntryPoint)(audioMasterCallback);

}  // namespace

PluginInstance::PluginInstance() : host(std::make_unique<VstHost>()) {}

PluginInstance::~PluginInstance() {
  Unload();
}

bool PluginInstance::Load(const std::string& path, std::string* error) {
  Unload();
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    Unload();
    return false;
  };
  std::string why;
  module = OpenModuleLibrary(path, &why);
  if (!module) return fail("cannot load " + path + ": " + why);
  auto entry = reinterpret_cast<EntryPoint>(ModuleLibrarySymbol(module, "VSTPluginMain"));
  if (!entry) entry = reinterpret_cast<EntryPoint>(ModuleLibrarySymbol(module, "main"));
  if (!entry) return fail(path + " has neither VSTPluginMain nor main");
  AEffect* created = nullptr;
  {
    VstHost::CreationScope scope(host.get());
    created = entry(VstHost::Callback);
  }
  if (!created) return fail(path + ": the entry point gave no effect");
  if (created->magic != kEffectMagic) return fail(path + ": the effect record has a bad magic");
  effect = created;
  effect->user = host.get();
  Dispatch(effOpen);
  SetSampleRate(host->sampleRate);
  SetBlockSize(host->blockSize);
  return true;
}

void PluginInstance::Unload() {
  if (effect) {
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    effect = nullptr;
  }
  if (module) {
    CloseModuleLibrary(module);
    module = nullptr;
  }
}

intptr_t PluginInstance::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  if (!effect) return 0;
  if (opcode == effClose) {
    Unload();
    return 1;
  }
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void PluginInstance::SetSampleRate(float rate) {
  host->sampleRate = rate;
  Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void PluginInstance::SetBlockSize(int32_t frames) {
  host->blockSize = frames;
  Dispatch(effSetBlockSize, 0, frames);
}

void PluginInstance::Resume() {
  Dispatch(effMainsChanged, 0, 1);
}
void PluginInstance::Suspend() {
  Dispatch(effMainsChanged, 0, 0);
}

void PluginInstance::SetProgram(int32_t program) {
  Dispatch(effBeginSetProgram);
  Dispatch(effSetProgram, 0, program);
  Dispatch(effEndSetProgram);
}

int32_t PluginInstance::Program() {
  return static_cast<int32_t>(Dispatch(effGetProgram));
}

void PluginInstance::SetParameter(int32_t index, float value) {
  if (effect) effect->setParameter(effect, index, value);
}

float PluginInstance::GetParameter(int32_t index) {
  return effect ? effect->getParameter(effect, index) : 0.0f;
}

std::string PluginInstance::Text(int32_t opcode, int32_t index) {
  char buffer[256] = {};
  Dispatch(opcode, index, 0, buffer);
  buffer[sizeof(buffer) - 1] = 0;
  return buffer;
}

std::string PluginInstance::ParameterName(int32_t index) {
  return Text(effGetParamName, index);
}
std::string PluginInstance::ParameterLabel(int32_t index) {
  return Text(effGetParamLabel, index);
}
std::string PluginInstance::ParameterDisplay(int32_t index) {
  return Text(effGetParamDisplay, index);
}
std::string PluginInstance::ProgramName() {
  return Text(effGetProgramName, 0);
}
std::string PluginInstance::ProgramNameIndexed(int32_t index) {
  return Text(effGetProgramNameIndexed, index);
}
std::string PluginInstance::EffectName() {
  return Text(effGetEffectName, 0);
}
std::string PluginInstance::VendorString() {
  return Text(effGetVendorString, 0);
}
std::string PluginInstance::ProductString() {
  return Text(effGetProductString, 0);
}

int32_t PluginInstance::CanDo(const std::string& text) {
  return static_cast<int32_t>(Dispatch(effCanDo, 0, 0, const_cast<char*>(text.c_str())));
}

bool PluginInstance::InputProperties(int32_t index, VstPinProperties* properties) {
  return Dispatch(effGetInputProperties, index, 0, properties) != 0;
}

bool PluginInstance::OutputProperties(int32_t index, VstPinProperties* properties) {
  return Dispatch(effGetOutputProperties, index, 0, properties) != 0;
}

bool PluginInstance::ParameterProperties(int32_t index, VstParameterProperties* properties) {
  return Dispatch(effGetParameterProperties, index, 0, properties) != 0;
}

void PluginInstance::SendEvents(const std::vector<BlockEvent>& events) {
  if (!effect) return;
  midiEvents.assign(events.size(), VstMidiEvent{});
  eventList.assign(offsetof(VstEvents, events) + sizeof(VstEvent*) * (events.size() + 1), 0);
  auto* list = reinterpret_cast<VstEvents*>(eventList.data());
  auto** pointers = reinterpret_cast<VstEvent**>(eventList.data() + offsetof(VstEvents, events));
  for (size_t i = 0; i < events.size(); ++i) {
    VstMidiEvent& midi = midiEvents[i];
    midi.type = kVstMidiType;
    midi.byteSize = kVstMidiEventByteSize;
    midi.deltaFrames = events[i].deltaFrames;
    midi.midiData[0] = static_cast<char>(events[i].status);
    midi.midiData[1] = static_cast<char>(events[i].data1);
    midi.midiData[2] = static_cast<char>(events[i].data2);
    pointers[i] = reinterpret_cast<VstEvent*>(&midi);
  }
  list->numEvents = static_cast<int32_t>(events.size());
  Dispatch(effProcessEvents, 0, 0, list);
}

void PluginInstance::ProcessBlock(const std::vector<BlockEvent>& events, int32_t frames,
                                  float** outputs, bool replacing) {
  int32_t inputs = NumInputs() > 0 ? NumInputs() : 0;
  if (silence.size() != static_cast<size_t>(inputs) ||
      (inputs && silence[0].size() < static_cast<size_t>(frames))) {
    silence.assign(inputs, std::vector<float>(frames > 0 ? frames : 1, 0.0f));
    silencePointers.clear();
    for (auto& channel : silence) silencePointers.push_back(channel.data());
  }
  ProcessBlock(events, frames, inputs ? silencePointers.data() : nullptr, outputs, replacing);
}

void PluginInstance::ProcessBlock(const std::vector<BlockEvent>& events, int32_t frames,
                                  float** inputs, float** outputs, bool replacing) {
  if (!effect) return;
  host->inProcess = true;
  if (!events.empty()) SendEvents(events);
  bool canReplace = (effect->flags & effFlagsCanReplacing) && effect->processReplacing;
  if (replacing && canReplace) {
    effect->processReplacing(effect, inputs, outputs, frames);
  } else if (effect->process) {
    // A host without the replacing call clears the outputs and lets the plug-in add into them.
    if (replacing)
      for (int32_t c = 0; c < NumOutputs(); ++c) memset(outputs[c], 0, sizeof(float) * frames);
    effect->process(effect, inputs, outputs, frames);
  }
  host->inProcess = false;
  host->samplePos += frames;
}
