// Building and destroying the plug-in object and the program record. Construction stops at the
// first buffer or core object that cannot be made; the failure is recorded in the object itself, so
// it never affects another instance.
#include <cstring>
#include <new>
#include <string>

#include "core/ifilename.h"
#include "core/registry.h"
#include "core/tmessage.h"
#include "plugin/controller_map.h"
#include "plugin/z8.h"
#include "synth/param_table.h"

namespace {

constexpr const char* kEmptyProgramName = "empty ...";
constexpr int32_t kDefaultProgramVoices = 5;
constexpr const char* kInstallDirSetting = "InstallDir";
constexpr const char* kControllerMapError = "Error in file controlmap.txt at line %d";

template <class T>
T* NewArray(size_t count) {
  return new (std::nothrow) T[count];
}

// Frees a core object through its one way of being freed; a failure on the way is dropped,
// since nothing may leave a destructor.
template <class T>
void DestroyCoreObject(T*& object) {
  T* doomed = object;
  object = nullptr;
  if (!doomed) return;
  try {
    doomed->Destroy();
  } catch (...) {
  }
}

}  // namespace

// --- Z8Program ---

Z8Program::Z8Program() : values(NewArray<float>(kNumStoredParams)), voices(kDefaultProgramVoices) {
  if (values) memset(values, 0, sizeof(float) * kNumStoredParams);
  strncpy(name, kEmptyProgramName, sizeof(name) - 1);
}

Z8Program::~Z8Program() {
  delete[] values;
}

// --- Z8 ---

Z8::Z8(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumHostParams),
      Z8Synth(static_cast<Z8SynthListener&>(*this)) {
  ClearUiFlags();
  editName.Set("");
  Z8Synth::sampleRate = getSampleRate();

  setNumInputs(1);
  setNumOutputs(2);
  canProcessReplacing(true);
  setUniqueID(MakeFourCharId('Z', '8', 'I', 'F'));
  canMono(true);
  hasVu(false);
  hasClip(false);
  isSynth(true);
  programsAreChunks(true);

  SetUiFlags(kUiProgramEdited);
  curProgram = -1;  // so that selecting program 0 below counts as a change

  try {
    lastFolder = ToFileName(NewFileName());
    exp2Table = NewArray<float>(kExp2TableSize);
    exp2Slope = NewArray<float>(kExp2TableSize - 1);
    delayLine = NewArray<float>(kDelayLineLength);
    engineBlock = new (std::nothrow) Z8EngineState;
    voiceBank = new (std::nothrow) Z8VoiceBank;
    voiceTable = NewArray<Z8Voice*>(kMaxVoices);
    savedOutL = NewArray<float>(kSavedOutLength);
    if (!savedOutL) ShowOutOfMemory();
    savedOutR = NewArray<float>(kSavedOutLength);
    if (!savedOutR) ShowOutOfMemory();
    paramValues = NewArray<float>(kNumParamValues);
    programs = NewArray<Z8Program>(kNumPrograms);
  } catch (...) {
    initFailed = true;
    return;
  }
  if (!exp2Table || !exp2Slope || !delayLine || !engineBlock || !voiceBank || !voiceTable ||
      !paramValues || !programs || !savedOutL || !savedOutR || !lastFolder) {
    initFailed = true;
    return;
  }
  // A program whose values could not be allocated would be read and written later.
  for (int32_t p = 0; p < kNumPrograms; ++p) {
    if (!programs[p].values) {
      initFailed = true;
      return;
    }
  }

  try {
    memset(engineBlock, 0, sizeof(Z8EngineState));
    memset(voiceBank, 0, sizeof(Z8VoiceBank));
    // Nothing renders while the object is built: the delay line is cleared once here, and the
    // suspends on the way (voice count, program 0, the last step) leave it as it is.
    memset(delayLine, 0, sizeof(float) * kDelayLineLength);
    delayLineClear = true;
    SelectVoicePath(Z8DefaultVoicePath());
    memset(paramValues, 0, sizeof(float) * kNumParamValues);
    engine = engineBlock;
    InitEngine();
    for (int32_t k = 0; k < kMaxVoices; ++k) voiceTable[k] = &engine->voices[k];

    // Defaults through the plug-in's own parameter entry; the editor is not involved yet.
    Z8::setParameter(kParamMasterTune, 0.5f);  // centred
    Z8::setParameter(kParamVolume, 0.5f);
    Z8::setParameter(kParamVoices, 5.0f);
    Z8::setParameter(kParamPitchBend, 0.5f);
    Z8::setParameter(kParamRefTone, 0.0f);
    midiOutCount = 0;

    LoadDefaultFile();
    setProgram(0);

    const TStr installDir = RegistryReadStr(kInstallDirSetting, "");
    const int32_t result = Z8LoadControllerMap(*this, installDir.GetPtr());
    if (result < kTextFileSyntaxError) {
      TMessage message(Format(kControllerMapError, kTextFileSyntaxError - result));
      Message(&message, kMessageNote);
    }

    suspend();
    delayLineClear = false;
  } catch (...) {
    // A core error that escaped one of the loaders: the object is refused as a whole rather
    // than handed to the host half built.
    initFailed = true;
  }
}

Z8::~Z8() {
  delete engineBlock;
  engineBlock = nullptr;
  delete voiceBank;
  voiceBank = nullptr;
  delete[] voiceTable;
  voiceTable = nullptr;
  delete[] programs;
  programs = nullptr;
  delete[] paramValues;
  paramValues = nullptr;
  delete[] exp2Table;
  exp2Table = nullptr;
  delete[] exp2Slope;
  exp2Slope = nullptr;
  delete[] delayLine;
  delayLine = nullptr;
  midiInEvents = nullptr;
  editorWindow = nullptr;
  engine = nullptr;
  DestroyCoreObject(lastFolder);
  delete[] savedOutL;
  savedOutL = nullptr;
  delete[] savedOutR;
  savedOutR = nullptr;
}
