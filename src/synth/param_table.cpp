// Lookups over the parameter table: bounds-checked access to its columns and the inverse of the
// file-code column.
#include "synth/param_table.h"

namespace {

constexpr Z8HostGroup C = Z8HostGroup::kContinuous;
constexpr Z8HostGroup S = Z8HostGroup::kSwitch;
constexpr Z8HostGroup N = Z8HostGroup::kNone;

// Host properties of indices 0..67. "Analog" (61) is a knob but reported as a switch; the
// external input (13) and the delay (22..33) are reported as having no properties.
constexpr Z8HostGroup kParamHostGroup[kParamVoices] = {
    C, C, S, S, S, C, S, S, C, S,  // 0..9
    C, C, C, N, C, C, C, C, C, C,  // 10..19
    C, C, N, N, N, N, N, N, N, N,  // 20..29
    N, N, N, N, S, C, S, S, S, C,  // 30..39
    C, S, S, S, C, S, S, C, S, S,  // 40..49
    S, S, S, C, S, C, C, C, C, S,  // 50..59
    S, S, C, C, C, C, N, S,        // 60..67
};

// The 27 indices that setParameter quantises. "Dly On" (30) is not among them.
constexpr bool kParamSwitch[kParamVoices] = {
    false, false, true,  true,  true,  false, true,  true,  false, true,   // 0..9
    false, false, false, false, false, false, false, false, false, false,  // 10..19
    false, false, false, false, false, false, false, false, false, true,   // 20..29
    false, false, true,  true,  true,  false, true,  true,  true,  false,  // 30..39
    false, true,  true,  true,  false, true,  true,  false, true,  true,   // 40..49
    true,  true,  true,  false, true,  false, false, false, false, true,   // 50..59
    true,  false, false, false, false, false, false, true,                 // 60..67
};

// Inverse of kParamFileCode over 1000..1113, built once at compile time.
struct FileCodeIndex {
  int32_t index[kLastFileCode - kFirstFileCode + 1];
  constexpr FileCodeIndex() : index() {
    for (int32_t& slot : index) slot = -1;
    for (int32_t i = 0; i < kNumPanelParams; ++i) {
      const int32_t code = kParamFileCode[i];
      if (code >= kFirstFileCode && code <= kLastFileCode) index[code - kFirstFileCode] = i;
    }
  }
};
constexpr FileCodeIndex kFileCodeIndex;

}  // namespace

const char* ParamShortName(int32_t index) {
  if (index < 0 || index >= kNumPanelParams) return nullptr;
  return kParamShortNames[index];
}

bool ParamIsSwitch(int32_t index) {
  if (index < 0 || index >= kParamVoices) return false;
  return kParamSwitch[index];
}

int32_t ParamControllerFunction(int32_t index) {
  if (index == kParamRefTone) return kRefToneControllerFunction;
  if (index < 0 || index >= kNumPanelParams) return kNoControllerFunction;
  return kParamControllerFunction[index];
}

int32_t ParamFileCode(int32_t index) {
  if (index < 0 || index >= kNumPanelParams) return kNoFileCode;
  return kParamFileCode[index];
}

int32_t ParamIndexForFileCode(int32_t code) {
  if (code < kFirstFileCode || code > kLastFileCode) return -1;
  return kFileCodeIndex.index[code - kFirstFileCode];
}

Z8HostGroup ParamHostGroup(int32_t index) {
  if (index < 0 || index >= kParamVoices) return Z8HostGroup::kNone;
  return kParamHostGroup[index];
}
