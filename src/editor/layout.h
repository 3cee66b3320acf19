// Where every control of the editor panel sits: its tag, its kind, its bitmap and its
// rectangle, plus the MIDI number of each parameter control. Pure data; the editor builds its
// views from it and the tests check the views against it.
#pragma once

#include <cstdint>

// Tags that bind a control to its meaning (parameter index below 66).
constexpr int32_t kTagModWheel = 64;
constexpr int32_t kTagPitchWheel = 65;
constexpr int32_t kTagRefTone = 67;
constexpr int32_t kTagVoices = 68;
constexpr int32_t kTagLoad = 69;
constexpr int32_t kTagSave = 70;
constexpr int32_t kTagRecord = 71;
constexpr int32_t kTagBank = 72;
constexpr int32_t kTagGroup = 73;
constexpr int32_t kTagNumber0 = 74;  // number buttons 74..81 (digit 0..7)
constexpr int32_t kTagMidiLed = 82;
constexpr int32_t kTagLogoLeft = 83;
constexpr int32_t kTagLogoRight = 84;
constexpr int32_t kTagName = 85;
constexpr int32_t kTagProgram = 86;
constexpr int32_t kTagPresetMenu = 87;
constexpr int32_t kTagAbout = 89;
constexpr int32_t kTagKeyUpper = 200;  // + note
constexpr int32_t kTagKeyLower = 400;  // + note
constexpr int32_t kNumControlSlots = 88;
constexpr int32_t kNumParamControls = 64;

// Bitmap resources.
constexpr int32_t kBmpBackground = 10000;
constexpr int32_t kBmpRecordSwitch = 10001;
constexpr int32_t kBmpGreySwitch = 10002;
constexpr int32_t kBmpBlackSwitch = 10003;
constexpr int32_t kBmpSilverKnob = 10004;
constexpr int32_t kBmpBlackKnob = 10005;
constexpr int32_t kBmpProductLogo = 10006;
constexpr int32_t kBmpDigits = 10007;
constexpr int32_t kBmpWheel = 10008;
constexpr int32_t kBmpMakerLogo = 10009;
constexpr int32_t kBmpLedOff = 10010;
constexpr int32_t kBmpLedOn = 10011;
constexpr int32_t kBmpFirstKey = 10012;
constexpr int32_t kBmpTopKey = 10027;
constexpr int32_t kBmpAbout = 11000;
constexpr int32_t kFirstStripBitmap = 10001;
constexpr int32_t kNumStripBitmaps = 27;  // 10001..10027

// Panel sizes.
constexpr int32_t kPanelWidth = 760;
constexpr int32_t kPanelHeightLarge = 370;
constexpr int32_t kPanelHeightSmall = 245;

constexpr int32_t kKnobFrames = 128;
constexpr int32_t kWheelFrames = 64;
constexpr int32_t kDigitWidth = 10;
constexpr int32_t kDigitHeight = 14;

enum class Z8ControlKind {
  kKnob,           // Z8Knob over a 128-image strip
  kSwitch,         // Z8Button over a four-image strip
  kWheel,          // Z8Fader over the 64-image wheel strip (enlarged only)
  kVoiceDigits,    // Z8DigitVoic, two digits
  kProgramDigits,  // Z8DigitProg, three digits
  kNameField,      // CTextEdit, no bitmap
  kPresetMenu,     // Z8PresetMenu, no bitmap
  kMidiLed,        // CVuMeter with on and off images
  kLogo,           // Z8Logo, two images
};

struct Z8LayoutEntry {
  int32_t tag;
  Z8ControlKind kind;
  int32_t bitmapId;  // 0 when the control draws no bitmap
  int32_t x, y;      // top-left corner in the frame
  int32_t width, height;
};

// Every tagged control of the panel (keys excepted), in no particular order.
extern const Z8LayoutEntry kZ8Layout[];
extern const int32_t kZ8LayoutCount;

// The entry of a tag, or null when the tag has no control.
const Z8LayoutEntry* LayoutForTag(int32_t tag);

// The MIDI controller function of each panel parameter 0..65, the same table the plug-in's
// parameter model uses; the editor echoes panel moves with it.
extern const int32_t kEditorControllerFunction[66];

// Digit positions of the two digit displays.
constexpr int32_t kVoiceDigitX[2] = {257, 267};
constexpr int32_t kVoiceDigitY = 115;
constexpr int32_t kProgramDigitX[3] = {247, 257, 267};
constexpr int32_t kProgramDigitY = 157;
