// What the plug-in answers to the host's questions about itself and its parameters: names,
// labels and displays, properties, automation, text entry, pins, identity and capabilities.
// Every index is checked here as well, since the editor and tests call these directly.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/c_locale.h"
#include "plugin/z8.h"
#include "synth/param_table.h"
#include "vst/vst_text.h"

namespace {

constexpr const char* kVendorString = "Velmora";
constexpr const char* kProductString = "Zel-88";
constexpr int32_t kVendorVersion = 0x400000;
constexpr const char* kOutputLabels[] = {"Z-88 L", "Z-88 R"};
constexpr int32_t kNumOutputPins = 2;
constexpr const char* kNoName = "no name";
constexpr const char* kNoDisplay = "oo";
// Text buffers of these calls are at least this large (the host's parameter texts).
constexpr int32_t kParamTextSize = kVstMaxParamStrLen;
// The part of a host's text that string2parameter reads its number from.
constexpr int32_t kNumberTextSize = 64;

// Capabilities the plug-in claims (1) or denies (-1); anything else is "don't know".
struct CanDoAnswer {
  const char* text;
  int32_t answer;
};
constexpr CanDoAnswer kCanDoAnswers[] = {
    {"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"sendVstMidiEvent", 1},
    {"sendVstEvents", 1},    {"sendVstTimeInfo", -1},
};

// Name of a panel parameter, or the fallback for every other index.
const char* NameOf(int32_t index) {
  const char* name = ParamShortName(index);
  return name ? name : kNoName;
}

}  // namespace

float Z8::getParameter(int32_t index) {
  if (!paramValues || index < 0) return 0.0f;
  if (index < kNumParamValues) return ShownValue(index);
  if (index == kParamVoices) return static_cast<float>(shownVoices.load());
  return 0.0f;
}

void Z8::getParameterName(int32_t index, char* text) {
  if (!text) return;
  vsttext::CopyText(text, kParamTextSize, NameOf(index));
}

void Z8::getParameterLabel(int32_t index, char* label) {
  // The name serves as the label.
  if (!label) return;
  vsttext::CopyText(label, kParamTextSize, NameOf(index));
}

void Z8::getParameterDisplay(int32_t index, char* text) {
  if (!text) return;
  if (!paramValues || index < 0 || index >= kNumPanelParams) {
    vsttext::CopyText(text, kParamTextSize, kNoDisplay);
    return;
  }
  TCLocaleScope locale;  // the same "0.50000" in every locale
  float2string(ShownValue(index), text, kParamTextSize);
}

int32_t Z8::getNumAutomatableParameters() {
  return kNumHostParams;
}

bool Z8::canParameterBeAutomated(int32_t index) {
  return index >= 0 && index < kNumPanelParams;
}

// The text is read in the "C" format, with a comma taken as the decimal point as well, so a
// display written in any locale reads back as the value it shows.
bool Z8::string2parameter(int32_t index, char* text) {
  if (!text || index < 0 || index >= kNumPanelParams) return false;
  double number = 0.0;
  {
    TCLocaleScope locale;
    const char* start = text;
    while (isspace(static_cast<unsigned char>(*start))) ++start;
    char numberText[kNumberTextSize];
    vsttext::CopyText(numberText, kNumberTextSize, start);
    for (char* c = numberText; *c; ++c)
      if (*c == ',') *c = '.';
    char* end = nullptr;
    number = strtod(numberText, &end);
    // A text without a leading number is refused rather than read as 0.
    if (end == numberText) return false;
  }
  if (!(number >= 0.0 && number <= 1.0)) return false;  // also refuses NaN
  setParameter(index, static_cast<float>(number));
  return true;
}

// Every value the host sets is a 0..1 float. A switch says so with its integer range 0..1 and a
// step of 1; a continuous parameter gives only its float steps and so keeps the 0..1 range
// hosts assume (claiming an integer range there would have them read 0..0 or clamp to it).
bool Z8::getParameterProperties(int32_t index, VstParameterProperties* properties) {
  if (!properties) return false;
  const Z8HostGroup group = ParamHostGroup(index);
  if (group == Z8HostGroup::kNone) return false;
  const char* shortName = ParamShortName(index);
  vsttext::CopyText(properties->label, kVstMaxLabelLen, "");
  vsttext::CopyText(properties->shortLabel, kVstMaxShortLabelLen, shortName ? shortName : "");
  if (group == Z8HostGroup::kSwitch) {
    properties->flags =
        kVstParameterIsSwitch | kVstParameterUsesIntegerMinMax | kVstParameterUsesFloatStep;
    properties->minInteger = 0;
    properties->maxInteger = 1;
    properties->stepFloat = 1.0f;
    properties->smallStepFloat = 1.0f;
    properties->largeStepFloat = 1.0f;
  } else {
    properties->flags = kVstParameterUsesFloatStep;
    properties->stepFloat = 0.001f;
    properties->smallStepFloat = 0.0001f;
    properties->largeStepFloat = 0.01f;
  }
  return true;
}

bool Z8::getOutputProperties(int32_t index, VstPinProperties* properties) {
  if (!properties || index < 0 || index >= kNumOutputPins) return false;
  vsttext::CopyText(properties->label, kVstMaxLabelLen, kOutputLabels[index]);
  vsttext::CopyText(properties->shortLabel, kVstMaxShortLabelLen, kOutputLabels[index]);
  properties->flags = kVstPinIsActive | kVstPinIsStereo;
  return true;
}

bool Z8::getEffectName(char* name) {
  if (!name) return false;
  vsttext::CopyText(name, kVstMaxEffectNameLen, kProductString);
  return true;
}

bool Z8::getVendorString(char* text) {
  if (!text) return false;
  vsttext::CopyText(text, kVstMaxVendorStrLen, kVendorString);
  return true;
}

bool Z8::getProductString(char* text) {
  if (!text) return false;
  vsttext::CopyText(text, kVstMaxProductStrLen, kProductString);
  return true;
}

int32_t Z8::getVendorVersion() {
  return kVendorVersion;
}

int32_t Z8::canDo(char* text) {
  if (!text) return 0;
  for (const CanDoAnswer& entry : kCanDoAnswers)
    if (strcmp(text, entry.text) == 0) return entry.answer;
  return 0;
}

// The plug-in names no MIDI programs or keys; the host is told so.
int32_t Z8::getMidiProgramName(int32_t, void*) {
  return 0;
}
int32_t Z8::getCurrentMidiProgram(int32_t, void*) {
  return -1;
}
int32_t Z8::getMidiProgramCategory(int32_t, void*) {
  return 0;
}
bool Z8::hasMidiProgramsChanged(int32_t) {
  return false;
}
bool Z8::getMidiKeyName(int32_t, void*) {
  return false;
}
bool Z8::beginSetProgram() {
  return false;
}
bool Z8::endSetProgram() {
  return false;
}
