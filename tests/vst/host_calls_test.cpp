// The host-callback wrappers of the base classes: what each sends to the host and how the
// answers come back, and the number text of float2string.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plain_effect.h"

namespace {

struct HostCall {
  int32_t opcode, index;
  intptr_t value;
  float opt;
  int pluginCallsBefore;
};

std::vector<HostCall> gCalls;
PlainEffect* gPlugin = nullptr;
VstTimeInfo gTime{};

intptr_t RecordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                       float opt) {
  gCalls.push_back({opcode, index, value, opt, gPlugin ? gPlugin->calls : 0});
  switch (opcode) {
    case audioMasterVersion:
      return 2400;
    case audioMasterGetTime:
      return reinterpret_cast<intptr_t>(&gTime);
    case audioMasterGetProductString:
      memset(ptr, 'p', 200);  // longer than the 64 bytes the interface allows, unterminated
      return 1;
    case audioMasterCanDo:
      return strcmp(static_cast<char*>(ptr), "sizeWindow") == 0 ? 1 : -1;
    case audioMasterSizeWindow:
    case audioMasterProcessEvents:
      return 1;
    default:
      return 0;
  }
}

class HostCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gPlugin = &plugin;
  }
  void TearDown() override { gPlugin = nullptr; }
  PlainEffect plugin{RecordingHost};
};

TEST_F(HostCallsTest, AutomationRunsTheParameterFirst) {
  plugin.setParameterAutomated(2, 0.625f);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].opcode, audioMasterAutomate);
  EXPECT_EQ(gCalls[0].index, 2);
  EXPECT_EQ(gCalls[0].opt, 0.625f);
  EXPECT_EQ(gCalls[0].pluginCallsBefore, 1);  // setParameter ran before the host heard of it
  EXPECT_EQ(plugin.lastValue, 0.625f);
}

TEST_F(HostCallsTest, WrappersPassTheirArguments) {
  EXPECT_EQ(plugin.getMasterVersion(), 2400);
  const int32_t request = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid;
  EXPECT_EQ(plugin.getTimeInfo(request), &gTime);
  EXPECT_EQ(gCalls.back().value, request);
  EXPECT_TRUE(plugin.sizeWindow(640, 480));
  EXPECT_EQ(gCalls.back().opcode, audioMasterSizeWindow);
  EXPECT_EQ(gCalls.back().index, 640);
  EXPECT_EQ(gCalls.back().value, 480);
  EXPECT_EQ(plugin.canHostDo("sizeWindow"), 1);
  EXPECT_EQ(plugin.canHostDo("sizewindow"), -1);
  EXPECT_EQ(plugin.canHostDo(nullptr), 0);
  plugin.beginEdit(7);
  EXPECT_EQ(gCalls.back().opcode, audioMasterBeginEdit);
  EXPECT_EQ(gCalls.back().index, 7);
  plugin.endEdit(7);
  EXPECT_EQ(gCalls.back().opcode, audioMasterEndEdit);
  plugin.wantEvents();
  EXPECT_EQ(gCalls.back().opcode, audioMasterWantMidi);
  EXPECT_EQ(gCalls.back().value, 1);
  plugin.updateDisplay();
  EXPECT_EQ(gCalls.back().opcode, audioMasterUpdateDisplay);
  VstEvents events{};
  EXPECT_TRUE(plugin.sendVstEventsToHost(&events));
  EXPECT_FALSE(plugin.sendVstEventsToHost(nullptr));
}

TEST_F(HostCallsTest, HostTextIsCutAndTerminated) {
  std::vector<char> text(300, '#');
  EXPECT_TRUE(plugin.getHostProductString(text.data()));
  EXPECT_EQ(std::string(text.data()), std::string(63, 'p'));
  EXPECT_EQ(text[64], '#');
}

TEST(HostCallsNoHost, EveryWrapperAnswersNothing) {
  PlainEffect plugin;
  char text[64] = "x";
  EXPECT_EQ(plugin.getMasterVersion(), 0);
  EXPECT_EQ(plugin.getTimeInfo(0xFFFF), nullptr);
  EXPECT_FALSE(plugin.sizeWindow(1, 1));
  EXPECT_EQ(plugin.canHostDo("sizeWindow"), 0);
  EXPECT_FALSE(plugin.getHostProductString(text));
  EXPECT_STREQ(text, "");
  plugin.setParameterAutomated(1, 0.5f);
  EXPECT_EQ(plugin.lastIndex, 1);
}

TEST(Float2String, FitsTheBuffer) {
  const struct {
    float value;
    int32_t size;
    const char* text;
  } cases[] = {
      {0.5f, 9, "0.500000"},
      {0.5f, 8, "0.50000"},
      {1.0f, 8, "1.00000"},
      {0.0f, 8, "0.00000"},
      {-0.0f, 8, "0.00000"},
      {-0.25f, 8, "-0.2500"},
      {123.456f, 8, "123.456"},
      {9.999999f, 8, "10.0000"},
      {1234567.0f, 8, "1234567"},
      {12345678.0f, 8, "Huge!"},
      {INFINITY, 8, "Huge!"},
      {NAN, 8, "NaN"},
      {0.5f, 2, "0"},
      {0.5f, 1, ""},
  };
  for (const auto& c : cases) {
    char text[32];
    memset(text, '#', sizeof(text));
    AudioEffect::float2string(c.value, text, c.size);
    EXPECT_STREQ(text, c.text) << c.value << " in " << c.size;
    EXPECT_EQ(text[c.size], '#');
  }
}

}  // namespace
