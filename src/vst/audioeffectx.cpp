// AudioEffectX: the 2.x opcodes of the dispatcher (queries, events, pins, properties, MIDI
// program names), their default answers and the 2.x host calls.
#include "vst/audioeffect.h"

#include <cmath>
#include <cstring>

#include "vst/vst_text.h"

using vsttext::CopyText;
using vsttext::kScratchSize;
using vsttext::ToInt32;

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

namespace {

// Hands the plug-in a copy of the host's record and copies it back with its texts terminated.
template <typename Record, typename Fill>
intptr_t FillRecord(void* ptr, Fill fill) {
  if (!ptr) return 0;
  Record record;
  memcpy(&record, ptr, sizeof(record));
  if (!fill(&record)) return 0;
  record.label[sizeof(record.label) - 1] = 0;
  record.shortLabel[sizeof(record.shortLabel) - 1] = 0;
  memcpy(ptr, &record, sizeof(record));
  return 1;
}

}  // namespace

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  char scratch[kScratchSize] = {};
  int32_t number = 0;
  switch (opcode) {
    case effProcessEvents: {
      if (!ptr) return 0;
      auto* events = static_cast<VstEvents*>(ptr);
      if (events->numEvents < 0) return 0;
      return processEvents(events);
    }
    case effCanBeAutomated:
      if (index < 0 || index >= numParams) return 0;
      return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
      if (!ptr || index < 0 || index >= numParams) return 0;
      vsttext::ReadHostText(scratch, static_cast<const char*>(ptr), kScratchSize - 1);
      return string2parameter(index, scratch) ? 1 : 0;
    case effGetNumProgramCategories:
      return getNumCategories();
    case effGetProgramNameIndexed:
      if (!ptr) return 0;
      if (index < 0 || index >= numPrograms || !ToInt32(value, &number)) {
        CopyText(static_cast<char*>(ptr), kVstMaxProgNameLen, "");
        return 0;
      }
      if (!getProgramNameIndexed(number, index, scratch)) return 0;
      scratch[kScratchSize - 1] = 0;
      CopyText(static_cast<char*>(ptr), kVstMaxProgNameLen, scratch);
      return 1;
    case effGetInputProperties:
    case effGetOutputProperties: {
      bool input = opcode == effGetInputProperties;
      if (index < 0 || index >= (input ? cEffect.numInputs : cEffect.numOutputs)) return 0;
      return FillRecord<VstPinProperties>(ptr, [&](VstPinProperties* record) {
        return input ? getInputProperties(index, record) : getOutputProperties(index, record);
      });
    }
    case effGetPlugCategory:
      return getPlugCategory();
    case effSetBlockSizeAndSampleRate:
      if (ToInt32(value, &number) && number > 0) setBlockSize(number);
      if (std::isfinite(opt) && opt > 0.0f) setSampleRate(opt);
      return 0;
    case effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString: {
      if (!ptr) return 0;
      bool known = opcode == effGetEffectName     ? getEffectName(scratch)
                   : opcode == effGetVendorString ? getVendorString(scratch)
                                                  : getProductString(scratch);
      if (!known) return 0;
      scratch[kScratchSize - 1] = 0;
      CopyText(static_cast<char*>(ptr),
               opcode == effGetEffectName ? kVstMaxEffectNameLen : kVstMaxVendorStrLen, scratch);
      return 1;
    }
    case effGetVendorVersion:
      return getVendorVersion();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      if (!ptr) return 0;
      vsttext::ReadHostText(scratch, static_cast<const char*>(ptr), kScratchSize - 1);
      return canDo(scratch);
    case effGetTailSize:
      return getTailSize();
    case effGetParameterProperties:
      if (index < 0 || index >= numParams) return 0;
      return FillRecord<VstParameterProperties>(ptr, [&](VstParameterProperties* record) {
        bool known = getParameterProperties(index, record);
        record->categoryLabel[sizeof(record->categoryLabel) - 1] = 0;
        return known;
      });
    case effGetVstVersion:
      return getVstVersion();
    case effGetMidiProgramName:
    case effGetMidiProgramCategory:
    case effHasMidiProgramsChanged:
    case effGetMidiKeyName:
    case effGetCurrentMidiProgram:
      if (opcode == effHasMidiProgramsChanged) return hasMidiProgramsChanged(index) ? 1 : 0;
      if (!ptr) return opcode == effGetCurrentMidiProgram ? -1 : 0;
      switch (opcode) {
        case effGetMidiProgramName:
          return getMidiProgramName(index, ptr);
        case effGetMidiProgramCategory:
          return getMidiProgramCategory(index, ptr);
        case effGetMidiKeyName:
          return getMidiKeyName(index, ptr) ? 1 : 0;
        default:
          return getCurrentMidiProgram(index, ptr);
      }
    case effBeginSetProgram:
      return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
      return endSetProgram() ? 1 : 0;
    default:
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

// --- Default answers ---

int32_t AudioEffectX::processEvents(VstEvents*) {
  return 0;
}
bool AudioEffectX::canParameterBeAutomated(int32_t) {
  return true;
}
bool AudioEffectX::string2parameter(int32_t, char*) {
  return false;
}
bool AudioEffectX::getParameterProperties(int32_t, VstParameterProperties*) {
  return false;
}
int32_t AudioEffectX::getNumAutomatableParameters() {
  return numParams;
}
bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char*) {
  return false;
}
bool AudioEffectX::getInputProperties(int32_t, VstPinProperties*) {
  return false;
}
bool AudioEffectX::getOutputProperties(int32_t, VstPinProperties*) {
  return false;
}
bool AudioEffectX::getEffectName(char*) {
  return false;
}
bool AudioEffectX::getVendorString(char*) {
  return false;
}
bool AudioEffectX::getProductString(char*) {
  return false;
}
int32_t AudioEffectX::getPlugCategory() {
  return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}
int32_t AudioEffectX::canDo(char*) {
  return 0;
}
bool AudioEffectX::setBypass(bool) {
  return false;
}
intptr_t AudioEffectX::vendorSpecific(int32_t, intptr_t, void*, float) {
  return 0;
}
int32_t AudioEffectX::getMidiProgramName(int32_t, void*) {
  return 0;
}
int32_t AudioEffectX::getCurrentMidiProgram(int32_t, void*) {
  return -1;
}
int32_t AudioEffectX::getMidiProgramCategory(int32_t, void*) {
  return 0;
}
bool AudioEffectX::hasMidiProgramsChanged(int32_t) {
  return false;
}
bool AudioEffectX::getMidiKeyName(int32_t, void*) {
  return false;
}

// --- Host calls ---

bool AudioEffectX::wantEvents(int32_t filter) {
  return CallHost(audioMasterWantMidi, 0, filter) != 0;
}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
  return reinterpret_cast<VstTimeInfo*>(CallHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
  if (!events) return false;
  return CallHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

namespace {

// The host writes into a scratch buffer of our own; the caller gets it cut and terminated.
bool HostText(intptr_t answer, const char* scratch, char* text, int32_t size) {
  CopyText(text, size, answer ? scratch : "");
  return answer != 0;
}

}  // namespace

bool AudioEffectX::getHostVendorString(char* text) {
  if (!text) return false;
  char scratch[kScratchSize] = {};
  intptr_t answer = CallHost(audioMasterGetVendorString, 0, 0, scratch);
  scratch[kScratchSize - 1] = 0;
  return HostText(answer, scratch, text, kVstMaxVendorStrLen);
}

bool AudioEffectX::getHostProductString(char* text) {
  if (!text) return false;
  char scratch[kScratchSize] = {};
  intptr_t answer = CallHost(audioMasterGetProductString, 0, 0, scratch);
  scratch[kScratchSize - 1] = 0;
  return HostText(answer, scratch, text, kVstMaxProductStrLen);
}

int32_t AudioEffectX::getHostVendorVersion() {
  int32_t version = 0;
  return ToInt32(CallHost(audioMasterGetVendorVersion), &version) ? version : 0;
}

int32_t AudioEffectX::canHostDo(const char* text) {
  if (!text) return 0;
  intptr_t answer = CallHost(audioMasterCanDo, 0, 0, const_cast<char*>(text));
  return answer > 0 ? 1 : answer < 0 ? -1 : 0;
}

bool AudioEffectX::updateDisplay() {
  return CallHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
  return CallHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::ioChanged() {
  return CallHost(audioMasterIOChanged) != 0;
}

bool AudioEffectX::beginEdit(int32_t index) {
  return CallHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int32_t index) {
  return CallHost(audioMasterEndEdit, index) != 0;
}

int32_t AudioEffectX::getCurrentProcessLevel() {
  int32_t level = 0;
  return ToInt32(CallHost(audioMasterGetCurrentProcessLevel), &level) ? level : 0;
}
