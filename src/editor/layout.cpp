// The panel layout table: the position, size and bitmap of every tagged control.
#include "editor/layout.h"

namespace {

using K = Z8ControlKind;

constexpr int32_t kKnobW = 24, kKnobH = 22;
constexpr int32_t kSwitchW = 13, kSwitchH = 17;

#define Z8_KNOB(tag, x, y) \
  { tag, K::kKnob, kBmpBlackKnob, x, y, kKnobW, kKnobH }
#define Z8_SILVER(tag, x, y) \
  { tag, K::kKnob, kBmpSilverKnob, x, y, kKnobW, kKnobH }
#define Z8_SWITCH(tag, x, y) \
  { tag, K::kSwitch, kBmpBlackSwitch, x, y, kSwitchW, kSwitchH }
#define Z8_PROGBTN(tag, x) \
  { tag, K::kSwitch, kBmpGreySwitch, x, 156, kSwitchW, kSwitchH }

}  // namespace

const Z8LayoutEntry kZ8Layout[] = {
    // Knobs, first row.
    Z8_KNOB(0, 20, 24),
    Z8_KNOB(1, 55, 24),
    Z8_KNOB(5, 167, 24),
    Z8_KNOB(8, 247, 24),
    Z8_KNOB(10, 319, 24),
    Z8_KNOB(11, 355, 24),
    Z8_KNOB(12, 391, 24),
    Z8_KNOB(14, 443, 24),
    Z8_KNOB(15, 479, 24),
    Z8_KNOB(16, 515, 24),
    Z8_KNOB(17, 551, 24),
    Z8_KNOB(22, 602, 24),
    Z8_KNOB(23, 639, 24),
    Z8_KNOB(24, 674, 24),
    Z8_KNOB(25, 710, 24),
    // Knobs, second row.
    Z8_KNOB(35, 55, 66),
    Z8_KNOB(39, 167, 66),
    Z8_KNOB(40, 203, 66),
    Z8_KNOB(44, 303, 66),
    Z8_KNOB(13, 391, 66),
    Z8_KNOB(18, 443, 66),
    Z8_KNOB(19, 479, 66),
    Z8_KNOB(20, 515, 66),
    Z8_KNOB(21, 551, 66),
    Z8_KNOB(26, 602, 66),
    Z8_KNOB(27, 639, 66),
    Z8_KNOB(28, 674, 66),
    // Knobs, third row.
    Z8_KNOB(47, 20, 108),
    Z8_KNOB(53, 167, 108),
    Z8_KNOB(61, 303, 108),
    Z8_KNOB(55, 443, 108),
    Z8_KNOB(56, 479, 108),
    Z8_KNOB(57, 515, 108),
    Z8_KNOB(58, 551, 108),
    Z8_KNOB(31, 637, 108),
    // Tune and volume.
    Z8_SILVER(62, 602, 150),
    Z8_SILVER(63, 674, 150),
    // Parameter switches.
    Z8_SWITCH(2, 94, 30),
    Z8_SWITCH(3, 113, 30),
    Z8_SWITCH(4, 132, 30),
    Z8_SWITCH(6, 204, 30),
    Z8_SWITCH(7, 223, 30),
    Z8_SWITCH(9, 281, 30),
    Z8_SWITCH(34, 26, 72),
    Z8_SWITCH(36, 94, 72),
    Z8_SWITCH(37, 113, 72),
    Z8_SWITCH(38, 132, 72),
    Z8_SWITCH(41, 239, 72),
    Z8_SWITCH(42, 258, 72),
    Z8_SWITCH(43, 278, 72),
    Z8_SWITCH(45, 341, 72),
    Z8_SWITCH(46, 360, 72),
    Z8_SWITCH(29, 716, 72),
    Z8_SWITCH(48, 56, 114),
    Z8_SWITCH(49, 75, 114),
    Z8_SWITCH(50, 94, 114),
    Z8_SWITCH(51, 113, 114),
    Z8_SWITCH(52, 132, 114),
    Z8_SWITCH(54, 223, 114),
    Z8_SWITCH(60, 360, 114),
    Z8_SWITCH(59, 397, 114),
    Z8_SWITCH(30, 608, 114),
    Z8_SWITCH(32, 680, 114),
    Z8_SWITCH(33, 716, 114),
    // Wheels (enlarged size only).
    {kTagPitchWheel, K::kWheel, kBmpWheel, 27, 258, 10, 71},
    {kTagModWheel, K::kWheel, kBmpWheel, 54, 258, 10, 71},
    // Program section and the bottom row.
    Z8_PROGBTN(kTagLoad, 91),
    Z8_PROGBTN(kTagSave, 122),
    Z8_PROGBTN(kTagBank, 202),
    Z8_PROGBTN(kTagGroup, 223),
    Z8_PROGBTN(kTagNumber0 + 0, 289),
    Z8_PROGBTN(kTagNumber0 + 1, 309),
    Z8_PROGBTN(kTagNumber0 + 2, 329),
    Z8_PROGBTN(kTagNumber0 + 3, 349),
    Z8_PROGBTN(kTagNumber0 + 4, 369),
    Z8_PROGBTN(kTagNumber0 + 5, 389),
    Z8_PROGBTN(kTagNumber0 + 6, 409),
    Z8_PROGBTN(kTagNumber0 + 7, 429),
    Z8_PROGBTN(kTagRefTone, 643),
    {kTagRecord, K::kSwitch, kBmpRecordSwitch, 172, 156, kSwitchW, kSwitchH},
    {kTagMidiLed, K::kMidiLed, kBmpLedOn, 716, 156, 11, 11},
    {kTagVoices, K::kVoiceDigits, kBmpDigits, 257, 115, 20, 14},
    {kTagName, K::kNameField, 0, 450, 156, 130, 14},
    {kTagProgram, K::kProgramDigits, kBmpDigits, 247, 157, 30, 14},
    {kTagPresetMenu, K::kPresetMenu, 0, 279, 157, 9, 14},
    {kTagLogoLeft, K::kLogo, kBmpMakerLogo, 30, 200, 41, 31},
    {kTagLogoRight, K::kLogo, kBmpProductLogo, 624, 200, 100, 23},
};

#undef Z8_KNOB
#undef Z8_SILVER
#undef Z8_SWITCH
#undef Z8_PROGBTN

const int32_t kZ8LayoutCount = sizeof(kZ8Layout) / sizeof(kZ8Layout[0]);

const Z8LayoutEntry* LayoutForTag(int32_t tag) {
  for (int32_t i = 0; i < kZ8LayoutCount; ++i) {
    if (kZ8Layout[i].tag == tag) return &kZ8Layout[i];
  }
  return nullptr;
}

const int32_t kEditorControllerFunction[66] = {
    20,  21,  22,  23,  24,                      // 0..4 poly-mod
    40,  41,  42,  43,  44,  45,  46,  47,  48,  // 5..13 oscillator A, mixer
    70,  71,  72,  73,  75,  76,  77,  78,       // 14..21 filter
    105, 106, 107, 108, 110, 111, 112, 113,      // 22..29 delay
    115, 116, 117, 118,                          // 30..33 delay
    25,  26,  27,  28,  29,                      // 34..38 LFO
    50,  51,  52,  53,  54,  55,  56,  57,       // 39..46 oscillator B
    34,  35,  36,  37,  38,  39,                 // 47..52 wheel-mod
    5,   59,  80,  81,  82,  83,  85,  86,  87,  // 53..61
    88,  7,   1,   128,                          // 62..65 tune, volume, wheels
};
