// AudioEffect: the effect record, its entry points (which find the object, check what the host
// passes and catch every exception), the dispatcher for the base opcodes and editor opcodes,
// the set-up calls and the host calls of the base.
#include "vst/audioeffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "vst/aeffeditor.h"
#include "vst/vst_text.h"

using vsttext::CopyText;
using vsttext::kScratchSize;
using vsttext::ToInt32;

namespace {

AudioEffect* FromRecord(AEffect* effect) {
  if (!effect || effect->magic != kEffectMagic) return nullptr;
  return static_cast<AudioEffect*>(effect->object);
}

// True when every channel the record declares has a buffer.
bool ChannelsPresent(float** channels, int32_t count) {
  if (count <= 0) return true;
  if (!channels) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!channels[i]) return false;
  return true;
}

void ClearChannels(float** channels, int32_t count, int32_t frames) {
  if (!channels || frames <= 0) return;
  for (int32_t i = 0; i < count; ++i) memset(channels[i], 0, sizeof(float) * frames);
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster),
      numPrograms(numPrograms > 0 ? numPrograms : 0),
      numParams(numParams > 0 ? numParams : 0) {
  memset(&cEffect, 0, sizeof(cEffect));
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = DispatchEntry;
  cEffect.process = ProcessEntry;
  cEffect.setParameter = SetParameterEntry;
  cEffect.getParameter = GetParameterEntry;
  cEffect.numPrograms = this->numPrograms;
  cEffect.numParams = this->numParams;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.ioRatio = 1.0f;
  cEffect.object = this;
  cEffect.uniqueID = MakeFourCharId('N', 'o', 'E', 'f');
  cEffect.version = 1;
  cEffect.processReplacing = ProcessReplacingEntry;
}

AudioEffect::~AudioEffect() {
  AEffEditor* own = editor;
  editor = nullptr;  // the editor's destructor then has nothing to detach
  delete own;
}

void AudioEffect::SetFlag(int32_t flag, bool state) {
  if (state)
    cEffect.flags |= flag;
  else
    cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  SyncEditorFlag();
}

void AudioEffect::SyncEditorFlag() {
  bool has = editor != nullptr;
  if (((cEffect.flags & effFlagsHasEditor) != 0) != has) SetFlag(effFlagsHasEditor, has);
}

// --- Default operations ---

void AudioEffect::setSampleRate(float newRate) {
  if (std::isfinite(newRate) && newRate > 0.0f) sampleRate = newRate;
}

void AudioEffect::setBlockSize(int32_t newSize) {
  if (newSize > 0) blockSize = newSize;
}

void AudioEffect::process(float**, float**, int32_t) {}

void AudioEffect::processReplacing(float**, float** outputs, int32_t sampleFrames) {
  ClearChannels(outputs, cEffect.numOutputs, sampleFrames);
}

void AudioEffect::setParameter(int32_t, float) {}
float AudioEffect::getParameter(int32_t) {
  return 0.0f;
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
  setParameter(index, value);
  CallHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::getParameterLabel(int32_t, char* label) {
  *label = 0;
}
void AudioEffect::getParameterDisplay(int32_t, char* text) {
  *text = 0;
}
void AudioEffect::getParameterName(int32_t, char* text) {
  *text = 0;
}

void AudioEffect::setProgram(int32_t program) {
  curProgram = program;
}
void AudioEffect::setProgramName(char*) {}
void AudioEffect::getProgramName(char* name) {
  *name = 0;
}

int32_t AudioEffect::getChunk(void**, bool) {
  return 0;
}
int32_t AudioEffect::setChunk(void*, int32_t, bool) {
  return 0;
}

// --- Host calls ---

intptr_t AudioEffect::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt) {
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

int32_t AudioEffect::getMasterVersion() {
  intptr_t version = CallHost(audioMasterVersion);
  int32_t result = 0;
  return ToInt32(version, &result) ? result : 0;
}

bool AudioEffect::masterIdle() {
  return CallHost(audioMasterIdle) != 0;
}

void AudioEffect::float2string(float value, char* text, int32_t maxLen) {
  if (!text || maxLen <= 0) return;
  char buffer[64];
  if (std::isnan(value)) {
    CopyText(text, maxLen, "NaN");
    return;
  }
  double v = value == 0.0f ? 0.0 : static_cast<double>(value);  // no "-0"
  int32_t room = maxLen - 1;
  int32_t sign = v < 0.0 ? 1 : 0;
  int32_t integerDigits = 1;
  for (double m = std::fabs(v); m >= 10.0 && integerDigits < 40; m /= 10.0) ++integerDigits;
  if (!std::isfinite(v) || sign + integerDigits > room || integerDigits > 20) {
    CopyText(text, maxLen, "Huge!");
    return;
  }
  int32_t decimals = room - sign - integerDigits - 1;  // the point takes one place
  if (decimals > 6) decimals = 6;
  for (;; --decimals) {
    int32_t places = decimals < 0 ? 0 : decimals;
    int length = snprintf(buffer, sizeof(buffer), "%.*f", places, v);
    // Rounding may add a digit (9.99 to 10.0); then one decimal fewer.
    if (length <= room || places == 0) break;
  }
  CopyText(text, maxLen, buffer);
}

// --- Dispatcher ---

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt) {
  char scratch[kScratchSize] = {};
  int32_t number = 0;
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      return 1;
    case effSetProgram:
      if (ToInt32(value, &number) && number >= 0 && number < numPrograms) setProgram(number);
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (!ptr) return 0;
      vsttext::ReadHostText(scratch, static_cast<const char*>(ptr), kVstMaxProgNameLen);
      setProgramName(scratch);
      return 1;
    case effGetProgramName:
      if (!ptr) return 0;
      getProgramName(scratch);
      scratch[kScratchSize - 1] = 0;
      CopyText(static_cast<char*>(ptr), kVstMaxProgNameLen, scratch);
      return 1;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      if (!ptr) return 0;
      if (index < 0 || index >= numParams) {
        CopyText(static_cast<char*>(ptr), kVstMaxParamStrLen, "");
        return 0;
      }
      if (opcode == effGetParamLabel)
        getParameterLabel(index, scratch);
      else if (opcode == effGetParamDisplay)
        getParameterDisplay(index, scratch);
      else
        getParameterName(index, scratch);
      scratch[kScratchSize - 1] = 0;
      CopyText(static_cast<char*>(ptr), kVstMaxParamStrLen, scratch);
      return 1;
    case effGetVu: {
      float vu = getVu();
      if (!std::isfinite(vu) || vu <= 0.0f) return 0;
      return static_cast<intptr_t>((vu > 1.0f ? 1.0f : vu) * 32767.0f);
    }
    case effSetSampleRate:
      if (std::isfinite(opt) && opt > 0.0f) setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      if (ToInt32(value, &number) && number > 0) setBlockSize(number);
      return 0;
    case effMainsChanged:
      audioActive.store(value != 0, std::memory_order_release);
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditDraw:
    case effEditMouse:
    case effEditKey:
    case effEditIdle:
    case effEditTop:
    case effEditSleep:
    case effEditKeyDown:
    case effEditKeyUp:
    case effSetEditKnobMode:
      return DispatchEditor(opcode, index, value, ptr, opt);
    case effIdentify:
      return kEffectIdentify;
    case effGetChunk: {
      if (!ptr || (index != 0 && index != 1)) return 0;
      void* data = nullptr;
      int32_t size = getChunk(&data, index == 1);
      if (size <= 0 || !data) {
        *static_cast<void**>(ptr) = nullptr;
        return 0;
      }
      *static_cast<void**>(ptr) = data;
      return size;
    }
    case effSetChunk:
      if (!ptr || (index != 0 && index != 1) || !ToInt32(value, &number) || number <= 0) return 0;
      return setChunk(ptr, number, index == 1);
    default:
      return 0;
  }
}

intptr_t AudioEffect::DispatchEditor(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                     float opt) {
  if (!editor) return opcode == effEditKeyDown || opcode == effEditKeyUp ? -1 : 0;
  switch (opcode) {
    case effEditGetRect: {
      if (!ptr) return 0;
      ERect* rect = nullptr;
      if (!editor->getRect(&rect) || !rect) return 0;
      *static_cast<ERect**>(ptr) = rect;
      return 1;
    }
    case effEditOpen:
      if (!ptr) return 0;
      return editor->open(ptr) ? 1 : 0;
    case effEditClose:
      editor->close();
      return 1;
    case effEditIdle:
      editor->idle();
      return 1;
    case effEditKeyDown:
    case effEditKeyUp: {
      VstKeyCode key{};
      key.character = index;
      key.virt = value >= 0 && value <= 255 ? static_cast<uint8_t>(value) : 0;
      key.modifier =
          std::isfinite(opt) && opt >= 0.0f && opt <= 255.0f ? static_cast<uint8_t>(opt) : 0;
      return opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
    }
    case effSetEditKnobMode: {
      int32_t mode = 0;
      if (!ToInt32(value, &mode)) return 0;
      return editor->setKnobMode(mode) ? 1 : 0;
    }
    default:
      return 0;
  }
}

// --- Entry points of the record ---

intptr_t AudioEffect::DispatchEntry(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                    void* ptr, float opt) {
  AudioEffect* self = FromRecord(effect);
  if (!self) return 0;
  intptr_t result = 0;
  try {
    self->SyncEditorFlag();
    result = self->dispatcher(opcode, index, value, ptr, opt);
    if (opcode != effClose) self->SyncEditorFlag();
  } catch (...) {
    result = 0;
  }
  if (opcode == effClose) {
    effect->object = nullptr;  // a late call through the record finds no object
    delete self;
    return 1;
  }
  return result;
}

// A block of no frames reaches the plug-in too, with the buffers it has (or none): it still ends
// the life of the host's event list and sends what the plug-in queued for the host. A block
// without its input buffers is rendered as one with a silent input (the plug-in is given no
// inputs); only a block without its output buffers is dropped.
void AudioEffect::ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames) {
  AudioEffect* self = FromRecord(effect);
  if (!self || frames < 0) return;
  const bool haveInputs = ChannelsPresent(inputs, effect->numInputs);
  const bool haveOutputs = ChannelsPresent(outputs, effect->numOutputs);
  if (frames > 0 && !haveOutputs) return;
  self->audioActive.store(true, std::memory_order_release);
  try {
    self->process(haveInputs ? inputs : nullptr, haveOutputs ? outputs : nullptr, frames);
  } catch (...) {
  }
}

void AudioEffect::ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                        int32_t frames) {
  AudioEffect* self = FromRecord(effect);
  if (!self || frames < 0) return;
  const bool haveInputs = ChannelsPresent(inputs, effect->numInputs);
  const bool haveOutputs = ChannelsPresent(outputs, effect->numOutputs);
  if (frames > 0 && !haveOutputs) return;
  self->audioActive.store(true, std::memory_order_release);
  try {
    self->processReplacing(haveInputs ? inputs : nullptr, haveOutputs ? outputs : nullptr, frames);
  } catch (...) {
    if (haveOutputs) ClearChannels(outputs, effect->numOutputs, frames);  // no half-written block
  }
}

void AudioEffect::SetParameterEntry(AEffect* effect, int32_t index, float value) {
  AudioEffect* self = FromRecord(effect);
  if (!self || index < 0 || index >= self->numParams || !std::isfinite(value)) return;
  try {
    self->setParameter(index, value);
  } catch (...) {
  }
}

float AudioEffect::GetParameterEntry(AEffect* effect, int32_t index) {
  AudioEffect* self = FromRecord(effect);
  if (!self || index < 0 || index >= self->numParams) return 0.0f;
  try {
    return self->getParameter(index);
  } catch (...) {
    return 0.0f;
  }
}
