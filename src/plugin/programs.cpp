// Program selection: addressing the 512 programs (bank x 64 + group x 8 + number), loading a
// record into the edit buffer, the names the host and the editor see, the editor's number
// digits, and the MIDI sent when a program is selected, and the MIDI bank select.
#include <cmath>
#include <cstring>
#include <mutex>

#include "plugin/z8.h"
#include "synth/param_table.h"
#include "synth/shared_value.h"
#include "synth/whole_change.h"

namespace {

constexpr int32_t kMidiBanks = 4;

constexpr int32_t kHostNameLength = 22;
constexpr int32_t kTagNumberButton = 74;
constexpr int32_t kTagProgramName = 85;
constexpr int32_t kTagProgramNumber = 86;
constexpr uint8_t kStatusController = 0xB0;
constexpr uint8_t kStatusProgramChange = 0xC0;
// After restoring a chunk this host asks for program 0, which would replace the restored edit
// buffer.
constexpr const char* kHostAskingProgramZero = "Cubase VST";

int32_t LimitProgram(int32_t p) {
  return p < 0 ? 0 : (p >= kNumPrograms ? kNumPrograms - 1 : p);
}

void CopyCut(char* to, const char* from, int32_t keep) {
  int32_t n = 0;
  if (from) {
    while (n < keep && from[n]) ++n;
    std::memcpy(to, from, static_cast<size_t>(n));
  }
  to[n] = 0;
}

// A MIDI data byte from a parameter value: the truncation of value x 127, within 0..127.
int32_t DataByteOf(float value) {
  const double v = std::trunc(static_cast<double>(value) * 127.0);
  if (!(v > 0.0)) return 0;
  return v > 127.0 ? 127 : static_cast<int32_t>(v);
}

}  // namespace

void Z8::setProgram(int32_t program) {
  const int32_t p = LimitProgram(program);
  midiBank = p / 128;
  if (program == curProgram && !HasUiFlags(kUiProgramEdited)) return;
  if (HasUiFlags(kUiChunkRestored)) {
    char host[kVstMaxProductStrLen + 1] = {};
    if (getHostProductString(host) && std::strcmp(host, kHostAskingProgramZero) == 0) {
      ClearUiFlagBits(kUiChunkRestored);
      if (program == 0) return;
    }
  }
  LoadProgram(p);
}

void Z8::LoadProgram(int32_t p) {
  if (!programs || !paramValues) return;
  Z8WholeChange change(*this);
  p = LimitProgram(p);
  curProgram = p;
  const int32_t bank = p / 64;
  const int32_t group = (p - bank * 64) / 8;
  const int32_t number = p - bank * 64 - group * 8;
  selBank = recordBank = bank;
  selGroup = recordGroup = group;
  selNumber = number;

  const Z8Program& record = programs[p];
  if (record.values) {
    for (int32_t i = 0; i < kParamPitchBend; ++i) setParameter(i, LoadShared(record.values[i]));
  }
  setParameter(kParamPitchBend, 0.5f);
  setParameter(kParamVoices, static_cast<float>(LoadShared(record.voices)));
  char name[sizeof record.name];
  LoadSharedName(record.name, name);
  editName.Set(name);
  updateDisplay();

  if (editorLink) {
    if (!HasUiFlags(kUiBankMode | kUiGroupMode)) {
      editorLink->ClearNumberButtons();
      editorLink->ParameterChanged(kTagNumberButton + selNumber, 1.0f);
    }
    editorLink->ParameterChanged(kTagProgramName, 0.0f);
    editorLink->ParameterChanged(kTagProgramNumber, 0.0f);
  }
  ClearUiFlagBits(kUiProgramEdited);
  if (HasUiFlags(kUiSendAllOnProgram)) SendAllControllers();
}

void Z8::ReloadCurrentProgram() {
  // The edit buffer is replaced now, so a chunk restored before no longer stands.
  ClearUiFlagBits(kUiChunkRestored);
  LoadProgram(curProgram);
}

bool Z8::getProgramNameIndexed(int32_t, int32_t index, char* text) {
  if (!text) return false;
  if (index < 0 || index >= kNumPrograms || !programs) {
    text[0] = 0;
  } else {
    char name[sizeof programs[index].name];
    LoadSharedName(programs[index].name, name);
    CopyCut(text, name, kHostNameLength);
  }
  return true;
}

void Z8::setProgramName(char* name) {
  editName.Set(name, kHostNameLength);
  if (editorLink) editorLink->ParameterChanged(kTagProgramName, 0.0f);
}

void Z8::getProgramName(char* name) {
  if (name) editName.Get(name, kHostNameLength);
}

void Z8::SelectProgramDigit(int32_t digit) {
  const int32_t d = digit < 0 ? 0 : (digit > 7 ? 7 : digit);
  if (HasUiFlags(kUiRecordMode)) {
    if (HasUiFlags(kUiBankMode)) {
      recordBank = d;
    } else if (HasUiFlags(kUiGroupMode)) {
      recordGroup = d;
    } else if (programs && paramValues) {
      ClearUiFlagBits(kUiRecordMode | kUiProgramEdited);
      selNumber = d;
      const int32_t t = recordBank * 64 + recordGroup * 8 + d;
      {
        // A getChunk on another thread sees the record before or after the store.
        std::lock_guard<std::mutex> hold(stateLock);
        Z8Program& record = programs[t];
        if (record.values) {
          for (int32_t i = 0; i < kNumStoredParams; ++i) {
            StoreShared(record.values[i], ShownValue(i));
          }
        }
        char name[Z8SharedName::kSize];
        editName.Get(name);
        StoreSharedName(record.name, name);
        StoreShared(record.voices, shownVoices.load());
      }
      setProgram(t);
      selBank = recordBank.load();
      selGroup = recordGroup.load();
    }
    if (editorLink) editorLink->ParameterChanged(kTagProgramNumber, 0.0f);
    return;
  }
  if (HasUiFlags(kUiBankMode)) {
    selBank = recordBank = d;
  } else if (HasUiFlags(kUiGroupMode)) {
    selGroup = recordGroup = d;
  } else {
    selNumber = d;
  }
  const int32_t p = selBank * 64 + selGroup * 8 + selNumber;
  if (p != curProgram) {
    setProgram(p);
    SendProgramChange(p);
  }
}

void Z8::SendProgramChange(int32_t program) {
  if (HasUiFlags(kUiBankMode | kUiGroupMode)) return;
  const int32_t p = LimitProgram(program);
  SendMidiOut(kStatusController, 0, 0);
  SendMidiOut(kStatusController, 32, p / 128);
  SendMidiOut(kStatusProgramChange, p % 128, 0);
}

void Z8::GetCurrentProgram(Z8Program** program) {
  if (!program) return;
  *program = programs ? &programs[LimitProgram(curProgram)] : nullptr;
}

void Z8::SendAllControllers() {
  for (int32_t i = 0; i < kNumStoredParams; ++i) {
    SendMidiOut(kStatusController, kParamControllerFunction[i], DataByteOf(getParameter(i)));
  }
}

// MIDI bank select: controller function 0 locks the bank (the editor shows the lock), 32 picks
// one of the four banks a program change reaches while it is unlocked.
void Z8::BankSelectMsb(int32_t value) {
  if (value != 0) {
    SetUiFlags(kUiBankLock);
  } else {
    ClearUiFlagBits(kUiBankLock);
  }
}

void Z8::BankSelectLsb(int32_t value) {
  if (!HasUiFlags(kUiBankLock) && value >= 0 && value < kMidiBanks) midiBank = value;
}
