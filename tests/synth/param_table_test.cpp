// Tests of the parameter table's invariants: names, file codes and their inverse, controller
// functions, the switch set and the host property groups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "synth/param_table.h"
#include "synth/synth_fixture.h"

namespace {

const std::set<int32_t> kSwitches = {2,  3,  4,  6,  7,  9,  29, 32, 33, 34, 36, 37, 38, 41,
                                     42, 43, 45, 46, 48, 49, 50, 51, 52, 54, 59, 60, 67};

TEST(ParamTable, ShortNamesAreUniqueAndFitTheShortLabel) {
  std::set<std::string> names;
  for (int32_t i = 0; i < kNumPanelParams; ++i) {
    const char* name = ParamShortName(i);
    ASSERT_NE(name, nullptr) << i;
    EXPECT_GT(strlen(name), 0u) << i;
    EXPECT_LE(strlen(name), 7u) << i;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 66u);
  EXPECT_STREQ(ParamShortName(0), "PM FEnv");
  EXPECT_STREQ(ParamShortName(30), "Dly On");
  EXPECT_STREQ(ParamShortName(65), "PitchBd");
  for (int32_t i : {-1, 66, 67, 68, 1000}) EXPECT_EQ(ParamShortName(i), nullptr) << i;
}

TEST(ParamTable, FileCodesAreUniqueAndInvertible) {
  std::set<int32_t> codes;
  for (int32_t i = 0; i < kNumPanelParams; ++i) {
    const int32_t code = ParamFileCode(i);
    if (code == kNoFileCode) continue;
    EXPECT_GE(code, kFirstFileCode);
    EXPECT_LE(code, kLastFileCode);
    EXPECT_TRUE(codes.insert(code).second) << "code " << code << " twice";
    EXPECT_EQ(ParamIndexForFileCode(code), i);
  }
  EXPECT_EQ(codes.size(), 63u);
  for (int32_t i : {62, 63, 65, 66, 67, -1}) EXPECT_EQ(ParamFileCode(i), kNoFileCode) << i;
  // Every code the column does not hold names no parameter.
  for (int32_t code = 900; code <= 1200; ++code) {
    if (!codes.count(code)) {
      EXPECT_EQ(ParamIndexForFileCode(code), -1) << code;
    }
  }
  for (int32_t code : {INT32_MIN, -1, 0, 999, 1114, INT32_MAX})
    EXPECT_EQ(ParamIndexForFileCode(code), -1) << code;
  // Not in index order.
  EXPECT_EQ(ParamIndexForFileCode(1000), 8);
  EXPECT_EQ(ParamIndexForFileCode(1001), 5);
  EXPECT_EQ(ParamIndexForFileCode(1107), 28);
  EXPECT_EQ(ParamIndexForFileCode(1108), 27);
}

TEST(ParamTable, ControllerFunctionsAreUnique) {
  std::set<int32_t> functions;
  for (int32_t i = 0; i < kNumPanelParams; ++i) {
    const int32_t f = ParamControllerFunction(i);
    if (i == kParamPitchBend) {
      EXPECT_EQ(f, kNoControllerFunction);
      continue;
    }
    EXPECT_GE(f, 0) << i;
    EXPECT_LT(f, 128) << i;
    EXPECT_TRUE(functions.insert(f).second) << "function " << f << " twice";
  }
  EXPECT_EQ(ParamControllerFunction(kParamRefTone), 89);
  EXPECT_FALSE(functions.count(89));
  for (int32_t i : {-1, 66, 68}) EXPECT_EQ(ParamControllerFunction(i), kNoControllerFunction);
}

TEST(ParamTable, SwitchSetAndHostGroups) {
  for (int32_t i = -2; i <= 70; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ParamIsSwitch(i), kSwitches.count(i) == 1);
    // The host sees the switches as switches, except the delay's (no properties) and with
    // "Analog" added.
    const bool delayOrInput = i == 13 || (i >= 22 && i <= 33);
    Z8HostGroup expected = Z8HostGroup::kContinuous;
    if (i < 0 || i > 67 || i == kParamSpare || delayOrInput)
      expected = Z8HostGroup::kNone;
    else if (kSwitches.count(i) || i == 61)
      expected = Z8HostGroup::kSwitch;
    EXPECT_EQ(ParamHostGroup(i), expected);
  }
}

// The switch set is exactly what the parameter entry quantises.
TEST(ParamTable, SwitchSetEqualsTheQuantisedSet) {
  synthtest::SynthAt at;
  Z8Synth& z = at.synth;
  for (int32_t i = 0; i < kNumParamValues; ++i) {
    SCOPED_TRACE(i);
    z.SetParameter(i, 0.7f);
    EXPECT_EQ(z.ShownValue(i), ParamIsSwitch(i) ? 1.0f : 0.7f);
    z.SetParameter(i, 0.3f);
    EXPECT_EQ(z.ShownValue(i), ParamIsSwitch(i) ? 0.0f : 0.3f);
  }
}

}  // namespace
