// Loads the built module as a host does and drives two instances through their set-up: the
// record, identity and capability answers, sample-rate changes, suspend and resume, rendering
// after each, and closing one instance while the other carries on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "loader/plugin_instance.h"

namespace {

const std::string kModulePath = std::string(ZEL88_BINARY_DIR) + "/ZEL-88" + ZEL88_MODULE_SUFFIX;

class ModuleLoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("ZEL88_HEADLESS", "1", 1);
    // The settings key lives in a folder of its own, not in the user's configuration.
    configFolder =
        std::filesystem::temp_directory_path() / ("zel88-integration-" + std::to_string(getpid()));
    std::filesystem::create_directories(configFolder);
    setenv("XDG_CONFIG_HOME", configFolder.string().c_str(), 1);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(configFolder); }

  void Load(PluginInstance& plugin) {
    std::string error;
    ASSERT_TRUE(plugin.Load(kModulePath, &error)) << error;
  }

  // Renders blocks with a held note and answers whether every sample stayed finite.
  static bool RendersFinite(PluginInstance& plugin, int32_t blocks) {
    constexpr int32_t kFrames = 256;
    std::vector<float> left(kFrames), right(kFrames);
    float* outputs[] = {left.data(), right.data()};
    for (int32_t b = 0; b < blocks; ++b) {
      std::vector<BlockEvent> events;
      if (b == 0) events.push_back({0, 0x90, 60, 100});
      plugin.ProcessBlock(events, kFrames, outputs);
      for (int32_t i = 0; i < kFrames; ++i)
        if (!std::isfinite(left[i]) || !std::isfinite(right[i])) return false;
    }
    return true;
  }

  static std::filesystem::path configFolder;
};
std::filesystem::path ModuleLoadTest::configFolder;

TEST_F(ModuleLoadTest, TwoInstancesShowTheSetUp) {
  PluginInstance a, b;
  Load(a);
  Load(b);
  ASSERT_NE(a.Effect(), b.Effect());
  for (PluginInstance* plugin : {&a, &b}) {
    const AEffect* e = plugin->Effect();
    EXPECT_EQ(e->numPrograms, 512);
    EXPECT_EQ(e->numParams, 65);
    EXPECT_EQ(e->numInputs, 1);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->uniqueID, 0x5A384946);  // 'Z8IF'
    // An instrument: hosts offer it for MIDI tracks and keep both its outputs.
    const int32_t required =
        effFlagsCanReplacing | effFlagsCanMono | effFlagsProgramChunks | effFlagsIsSynth;
    EXPECT_EQ(e->flags & required, required);
    EXPECT_EQ(e->flags & (effFlagsHasVu | effFlagsHasClip), 0);
    EXPECT_EQ(plugin->EffectName(), "Zel-88");
    EXPECT_EQ(plugin->VendorString(), "Velmora");
    EXPECT_EQ(plugin->ProductString(), "Zel-88");
    EXPECT_EQ(plugin->Dispatch(effGetVendorVersion), 0x400000);
    EXPECT_EQ(plugin->Dispatch(effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ(plugin->Program(), 0);
    EXPECT_EQ(plugin->ParameterName(0), "PM FEnv");
    EXPECT_EQ(plugin->ParameterName(64), "Mod-Whl");
  }
}

TEST_F(ModuleLoadTest, AnswersThroughTheDispatcher) {
  PluginInstance plugin;
  Load(plugin);
  struct CanDoCase {
    const char* text;
    int32_t answer;
  };
  for (const CanDoCase& c :
       {CanDoCase{"receiveVstEvents", 1}, CanDoCase{"receiveVstMidiEvent", 1},
        CanDoCase{"sendVstMidiEvent", 1}, CanDoCase{"sendVstEvents", 1},
        CanDoCase{"sendVstTimeInfo", -1}, CanDoCase{"SendVstEvents", 0}, CanDoCase{"offline", 0}})
    EXPECT_EQ(plugin.CanDo(c.text), c.answer) << c.text;
  EXPECT_EQ(plugin.Dispatch(effCanDo, 0, 0, nullptr), 0);

  VstPinProperties pin{};
  ASSERT_TRUE(plugin.OutputProperties(0, &pin));
  EXPECT_STREQ(pin.label, "Z-88 L");
  ASSERT_TRUE(plugin.OutputProperties(1, &pin));
  EXPECT_STREQ(pin.shortLabel, "Z-88 R");
  EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
  EXPECT_FALSE(plugin.OutputProperties(2, &pin));
  EXPECT_FALSE(plugin.OutputProperties(-1, &pin));

  VstParameterProperties properties{};
  EXPECT_TRUE(plugin.ParameterProperties(61, &properties));
  EXPECT_EQ(properties.flags, 7);
  EXPECT_FALSE(plugin.ParameterProperties(22, &properties));
  EXPECT_FALSE(plugin.ParameterProperties(-5, &properties));
  EXPECT_EQ(plugin.Dispatch(effGetParameterProperties, 0, 0, nullptr), 0);

  EXPECT_EQ(plugin.Dispatch(effCanBeAutomated, 64), 1);
  EXPECT_EQ(plugin.Dispatch(effCanBeAutomated, -1), 0);
  EXPECT_EQ(plugin.GetParameter(-1), 0.0f);
  EXPECT_EQ(plugin.GetParameter(1000), 0.0f);
  char text[] = "no number";
  EXPECT_EQ(plugin.Dispatch(effString2Parameter, 5, 0, text), 0);
  EXPECT_EQ(plugin.Dispatch(effString2Parameter, 5, 0, nullptr), 0);
}

TEST_F(ModuleLoadTest, SampleRateSuspendResumeAndClose) {
  PluginInstance a, b;
  Load(a);
  Load(b);
  a.Resume();
  b.Resume();
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    a.SetSampleRate(rate);
    EXPECT_TRUE(RendersFinite(a, 8)) << rate;
  }
  // Rates a host may report before its set-up are ignored.
  for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity()}) {
    a.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    EXPECT_TRUE(RendersFinite(a, 2)) << rate;
  }

  a.SetParameter(14, 0.25f);
  b.SetParameter(14, 0.75f);
  EXPECT_EQ(a.GetParameter(14), 0.25f);
  EXPECT_EQ(b.GetParameter(14), 0.75f);

  a.Suspend();
  a.Suspend();  // hosts may repeat it
  a.Resume();
  EXPECT_TRUE(RendersFinite(a, 4));

  a.Unload();
  EXPECT_FALSE(a.Loaded());
  EXPECT_TRUE(RendersFinite(b, 4));
  b.Suspend();
  b.Unload();
}

}  // namespace
