// Tests of the plug-in's answers to the host: capabilities, parameter names, labels, displays
// and properties, automation, text entry, output pins and identity, including the indices and
// pointers a host should not send.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "platform/decimal_comma_locale.h"
#include "plugin/shell_fixture.h"
#include "synth/param_table.h"

namespace {

class HostQueriesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("ZEL88_HEADLESS", "1", 0);
    z = shelltest::MakeZ8().release();
  }
  static void TearDownTestSuite() {
    delete z;
    z = nullptr;
  }
  static Z8* z;
};
Z8* HostQueriesTest::z = nullptr;

TEST_F(HostQueriesTest, CanDoIsExactAndCaseSensitive) {
  struct Case {
    const char* text;
    int32_t answer;
  };
  const Case cases[] = {
      {"receiveVstEvents", 1},    {"receiveVstMidiEvent", 1},
      {"sendVstMidiEvent", 1},    {"sendVstEvents", 1},
      {"sendVstTimeInfo", -1},    {"ReceiveVstEvents", 0},
      {"receivevstmidievent", 0}, {"sendVstEventsX", 0},
      {"sendVstEvent", 0},        {" receiveVstEvents", 0},
      {"sendVstTimeInfo ", 0},    {"receiveVstTimeInfo", 0},
      {"sizeWindow", 0},          {"", 0},
  };
  for (const Case& c : cases) {
    char text[64];
    strcpy(text, c.text);
    EXPECT_EQ(z->canDo(text), c.answer) << '"' << c.text << '"';
  }
  EXPECT_EQ(z->canDo(nullptr), 0);
}

TEST_F(HostQueriesTest, NamesAndLabels) {
  struct Case {
    int32_t index;
    const char* name;
  };
  const Case cases[] = {{0, "PM FEnv"},         {13, "Ext Inp"},  {61, "Analog"},  {65, "PitchBd"},
                        {66, "no name"},        {67, "no name"},  {68, "no name"}, {-1, "no name"},
                        {INT32_MIN, "no name"}, {1000, "no name"}};
  for (const Case& c : cases) {
    char name[8] = "xxxxxxx";
    char label[8] = "xxxxxxx";
    z->getParameterName(c.index, name);
    z->getParameterLabel(c.index, label);
    EXPECT_STREQ(name, c.name) << c.index;
    EXPECT_STREQ(label, c.name) << c.index;
  }
  z->getParameterName(0, nullptr);
  z->getParameterLabel(0, nullptr);
}

TEST_F(HostQueriesTest, Displays) {
  z->setParameter(14, 0.5f);
  z->setParameter(2, 1.0f);
  struct Case {
    int32_t index;
    const char* display;
  };
  const Case cases[] = {{14, "0.50000"}, {2, "1.00000"}, {65, "0.50000"}, {66, "oo"},
                        {67, "oo"},      {68, "oo"},     {-1, "oo"},      {5000, "oo"}};
  for (const Case& c : cases) {
    char text[8] = "xxxxxxx";
    z->getParameterDisplay(c.index, text);
    EXPECT_STREQ(text, c.display) << c.index;
  }
  z->getParameterDisplay(0, nullptr);
}

// In a locale with a decimal comma the display is still written with a point, and reads back
// as the value it shows.
TEST_F(HostQueriesTest, DisplayReadsBackInADecimalCommaLocale) {
  ScratchFolder scratch;
  if (!SelectDecimalCommaLocale(scratch)) GTEST_SKIP() << "no locale with a decimal comma";
  z->setParameter(14, 0.75f);
  char display[kVstMaxParamStrLen + 1] = {};
  z->getParameterDisplay(14, display);
  z->setParameter(14, 0.0f);
  const bool answered = z->string2parameter(14, display);
  const float readBack = z->getParameter(14);
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(display, "0.75000");
  EXPECT_TRUE(answered);
  EXPECT_EQ(readBack, 0.75f);
}

TEST_F(HostQueriesTest, GetParameterAcrossTheIndexRanges) {
  z->setParameter(kParamRefTone, 1.0f);
  EXPECT_EQ(z->getParameter(kParamRefTone), 1.0f);
  z->setParameter(kParamRefTone, 0.0f);
  EXPECT_EQ(z->getParameter(kParamSpare), 0.0f);
  EXPECT_EQ(z->getParameter(kParamVoices), static_cast<float>(z->numVoices));
  for (int32_t index : {-1, INT32_MIN, 69, INT32_MAX}) EXPECT_EQ(z->getParameter(index), 0.0f);
}

TEST_F(HostQueriesTest, Properties) {
  enum Kind { kNone, kContinuous, kSwitch };
  struct Case {
    int32_t index;
    Kind kind;
    const char* shortLabel;
  };
  const Case cases[] = {
      {0, kContinuous, "PM FEnv"},
      {2, kSwitch, "PM AFrq"},
      {13, kNone, ""},
      {22, kNone, ""},
      {30, kNone, ""},
      {33, kNone, ""},
      {34, kSwitch, "LfoMidi"},
      {61, kSwitch, "Analog"},
      {64, kContinuous, "Mod-Whl"},
      {65, kContinuous, "PitchBd"},
      {66, kNone, ""},
      {67, kSwitch, ""},
      {68, kNone, ""},
      {-1, kNone, ""},
      {100000, kNone, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    VstParameterProperties p;
    memset(&p, 0x5A, sizeof(p));
    const VstParameterProperties before = p;
    const bool answered = z->getParameterProperties(c.index, &p);
    EXPECT_EQ(answered, c.kind != kNone);
    if (c.kind == kNone) {
      EXPECT_EQ(memcmp(&p, &before, sizeof(p)), 0) << "filled although not answered";
      continue;
    }
    EXPECT_STREQ(p.label, "");
    EXPECT_STREQ(p.shortLabel, c.shortLabel);
    if (c.kind == kSwitch) {
      EXPECT_EQ(p.flags, kVstParameterIsSwitch | kVstParameterUsesIntegerMinMax |
                             kVstParameterUsesFloatStep);
      EXPECT_EQ(p.minInteger, 0);
      EXPECT_EQ(p.maxInteger, 1);
      EXPECT_EQ(p.stepFloat, 1.0f);
      EXPECT_EQ(p.smallStepFloat, 1.0f);
      EXPECT_EQ(p.largeStepFloat, 1.0f);
    } else {
      EXPECT_EQ(p.flags, kVstParameterUsesFloatStep);
      EXPECT_EQ(p.stepFloat, 0.001f);
      EXPECT_EQ(p.smallStepFloat, 0.0001f);
      EXPECT_EQ(p.largeStepFloat, 0.01f);
      EXPECT_EQ(p.minInteger, before.minInteger);
    }
    // The fields the plug-in does not answer are the host's.
    EXPECT_EQ(memcmp(p.categoryLabel, before.categoryLabel, sizeof(p.categoryLabel)), 0);
  }
  EXPECT_FALSE(z->getParameterProperties(0, nullptr));
}

// Every parameter the host is told of reads as 0..1 the way hosts read the record (zeroed, its
// integer range taken when the flag says so), and a switch reads as a switch.
TEST_F(HostQueriesTest, EveryHostParameterReadsAsZeroToOne) {
  for (int32_t index = 0; index < z->getNumAutomatableParameters(); ++index) {
    SCOPED_TRACE(index);
    VstParameterProperties p;
    memset(&p, 0, sizeof(p));
    if (!z->getParameterProperties(index, &p)) continue;
    const bool integerRange = (p.flags & kVstParameterUsesIntegerMinMax) != 0;
    EXPECT_EQ(integerRange ? p.minInteger : 0, 0);
    EXPECT_EQ(integerRange ? p.maxInteger : 1, 1);
    EXPECT_EQ((p.flags & kVstParameterIsSwitch) != 0,
              ParamHostGroup(index) == Z8HostGroup::kSwitch);
    if (p.flags & kVstParameterUsesFloatStep) {
      EXPECT_GT(p.stepFloat, 0.0f);
    }
  }
}

TEST_F(HostQueriesTest, Automation) {
  EXPECT_EQ(z->getNumAutomatableParameters(), 65);
  struct Case {
    int32_t index;
    bool automatable;
  };
  const Case cases[] = {{0, true},   {64, true},  {65, true},        {66, false},
                        {67, false}, {-1, false}, {INT32_MIN, false}};
  for (const Case& c : cases)
    EXPECT_EQ(z->canParameterBeAutomated(c.index), c.automatable) << c.index;
}

TEST_F(HostQueriesTest, String2Parameter) {
  struct Case {
    int32_t index;
    const char* text;
    bool answer;
    float value;  // value of the index afterwards
  };
  z->setParameter(5, 0.125f);
  const Case cases[] = {
      {5, "0.5", true, 0.5f},    {5, "1.5", false, 0.5f},     {5, "-0.1", false, 0.5f},
      {5, "abc", false, 0.5f},   {5, "", false, 0.5f},        {5, "nan", false, 0.5f},
      {5, "inf", false, 0.5f},   {5, "  0.25x", true, 0.25f}, {5, "1", true, 1.0f},
      {5, "0", true, 0.0f},      {5, "1e-1", true, 0.1f},     {5, "0,75000", true, 0.75f},
      {5, " 1,5", false, 0.75f},
  };
  for (const Case& c : cases) {
    char text[32];
    strcpy(text, c.text);
    EXPECT_EQ(z->string2parameter(c.index, text), c.answer) << '"' << c.text << '"';
    EXPECT_EQ(z->getParameter(c.index), c.value) << '"' << c.text << '"';
  }
  char half[] = "0.5";
  for (int32_t index : {66, 67, 68, -1, INT32_MAX}) {
    const float before = z->getParameter(index);
    EXPECT_FALSE(z->string2parameter(index, half)) << index;
    EXPECT_EQ(z->getParameter(index), before) << index;
  }
  EXPECT_FALSE(z->string2parameter(5, nullptr));
}

TEST_F(HostQueriesTest, OutputPins) {
  struct Case {
    int32_t index;
    const char* label;
  };
  const Case cases[] = {{0, "Z-88 L"}, {1, "Z-88 R"}, {2, nullptr}, {-1, nullptr}, {64, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    VstPinProperties pin;
    memset(&pin, 0x5A, sizeof(pin));
    const VstPinProperties before = pin;
    const bool answered = z->getOutputProperties(c.index, &pin);
    EXPECT_EQ(answered, c.label != nullptr);
    if (!c.label) {
      EXPECT_EQ(memcmp(&pin, &before, sizeof(pin)), 0);
      continue;
    }
    EXPECT_STREQ(pin.label, c.label);
    EXPECT_STREQ(pin.shortLabel, c.label);
    EXPECT_EQ(pin.flags, 3);
    EXPECT_EQ(pin.arrangementType, before.arrangementType);
  }
  EXPECT_FALSE(z->getOutputProperties(0, nullptr));
}

TEST_F(HostQueriesTest, IdentityAndFixedAnswers) {
  char text[64] = {};
  EXPECT_TRUE(z->getVendorString(text));
  EXPECT_STREQ(text, "Velmora");
  EXPECT_TRUE(z->getProductString(text));
  EXPECT_STREQ(text, "Zel-88");
  EXPECT_TRUE(z->getEffectName(text));
  EXPECT_STREQ(text, "Zel-88");
  EXPECT_FALSE(z->getVendorString(nullptr));
  EXPECT_FALSE(z->getProductString(nullptr));
  EXPECT_FALSE(z->getEffectName(nullptr));
  EXPECT_EQ(z->getVendorVersion(), 0x400000);

  char record[256] = {};
  EXPECT_EQ(z->getMidiProgramName(0, record), 0);
  EXPECT_EQ(z->getMidiProgramCategory(0, record), 0);
  EXPECT_FALSE(z->getMidiKeyName(0, record));
  EXPECT_EQ(z->getCurrentMidiProgram(0, record), -1);
  EXPECT_FALSE(z->hasMidiProgramsChanged(0));
  EXPECT_FALSE(z->beginSetProgram());
  EXPECT_FALSE(z->endSetProgram());
}

}  // namespace
