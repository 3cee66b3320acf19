// The loader as a host, checked against our probe module: loading and refusing modules,
// events at their exact frames whatever the block size, what the host callback answers and
// records, several instances at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "module_fixture.h"

namespace {

class LoaderTest : public ModuleFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Load(ProbeModulePath())); }
};

TEST_F(LoaderTest, ReadsWhatTheModuleReports) {
  AEffect* e = plugin.Effect();
  EXPECT_EQ(e->uniqueID, MakeFourCharId('Z', '8', 'P', 'b'));
  EXPECT_EQ(plugin.NumInputs(), 1);
  EXPECT_EQ(plugin.NumOutputs(), 2);
  EXPECT_EQ(e->user, &plugin.Host());
  EXPECT_EQ(plugin.EffectName(), "Z8 Probe");
  EXPECT_EQ(plugin.VendorString(), "Zel-88 project");
  EXPECT_EQ(plugin.ParameterName(1), "Pan");
  plugin.SetParameter(0, 0.25f);
  EXPECT_EQ(plugin.GetParameter(0), 0.25f);
  EXPECT_EQ(plugin.ParameterDisplay(0), "0.25000");
  EXPECT_EQ(plugin.CanDo("receiveVstMidiEvent"), 1);
  VstPinProperties pin{};
  ASSERT_TRUE(plugin.OutputProperties(1, &pin));
  EXPECT_STREQ(pin.label, "Probe R");
}

TEST(LoaderRefuses, ModulesThatAreNotPlugIns) {
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {BinaryPath("no-such-module.so"), "cannot load"},
      {SourcePath("demo/demo.mid"), "cannot load"},
#ifdef _WIN32
      {"kernel32.dll", "neither VSTPluginMain nor main"},
#else
      {"libm.so.6", "neither VSTPluginMain nor main"},
#endif
  };
  for (const auto& c : cases) {
    PluginInstance plugin;
    std::string error;
    EXPECT_FALSE(plugin.Load(c.path, &error)) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(plugin.Loaded());
  }
}

TEST(LoaderRefuses, AHostThatAnswersVersionZero) {
  PluginInstance plugin;
  plugin.Host().config.version = 0;  // the probe refuses old hosts, as the entry point should
  std::string error;
  EXPECT_FALSE(plugin.Load(ProbeModulePath(), &error));
  EXPECT_NE(error.find("gave no effect"), std::string::npos) << error;
}

// Note-ons become impulses at their frames: the same frames for every block size, including
// events on the first and last frame of a block.
TEST_F(LoaderTest, EventsArriveAtTheirFramesInEveryBlockSize) {
  const int64_t frames[] = {0, 1, 6, 7, 63, 64, 1000, 1023, 1024, 4095};
  std::vector<RenderEvent> events;
  for (int64_t frame : frames)
    events.push_back({frame, 0x90, 60, static_cast<uint8_t>(1 + frame % 127)});
  for (int32_t block : {1, 7, 64, 1024}) {
    plugin.Host().Clear();
    RenderResult result = Render(events, 4096, block);
    ASSERT_EQ(result.left.size(), 4096u);
    std::vector<int64_t> seen;
    for (size_t i = 0; i < result.left.size(); ++i)
      if (result.left[i] != 0.0f) {
        seen.push_back(static_cast<int64_t>(i));
        EXPECT_FLOAT_EQ(result.left[i], (1 + i % 127) / 127.0f) << "frame " << i;
      }
    EXPECT_EQ(seen, std::vector<int64_t>(std::begin(frames), std::end(frames))) << block;

    // The echoed notes come back at the same frames, an octave up.
    HostRecord record = plugin.Host().Record();
    ASSERT_EQ(record.midiOut.size(), std::size(frames)) << block;
    for (size_t i = 0; i < record.midiOut.size(); ++i) {
      EXPECT_EQ(record.midiOut[i].blockStart + record.midiOut[i].deltaFrames, frames[i]);
      EXPECT_EQ(record.midiOut[i].bytes[1], 72);
    }
  }
}

TEST_F(LoaderTest, EventsBeyondTheRenderAreNotSent) {
  RenderResult result = Render({{10, 0x90, 60, 127}, {100, 0x90, 60, 127}}, 50, 32);
  EXPECT_EQ(result.left.size(), 50u);
  EXPECT_EQ(plugin.Host().Record().midiOut.size(), 1u);
}

TEST_F(LoaderTest, HostTimeFollowsTheConfiguration) {
  plugin.Host().config.tempo = 137.0;
  EXPECT_FLOAT_EQ(Render({}, 64).right[63], 0.137f);
  plugin.Host().config.tempo = 0.0;  // passed on as it is: a plug-in must cope
  EXPECT_FLOAT_EQ(Render({}, 64).right[0], 0.0f);
  plugin.Host().config.timeAvailable = false;
  EXPECT_FLOAT_EQ(Render({}, 64).right[0], -1.0f);
}

TEST_F(LoaderTest, RecordsWhatThePluginSends) {
  // Vendor command 1: automation inside an edit bracket, then a window size when allowed; it
  // answers the process level it was told.
  EXPECT_EQ(plugin.Dispatch(effVendorSpecific, 1, 640, nullptr, 0.75f), kVstProcessLevelUser);
  HostRecord record = plugin.Host().Record();
  ASSERT_EQ(record.automation.size(), 1u);
  EXPECT_EQ(record.automation[0].index, 0);
  EXPECT_EQ(record.automation[0].value, 0.75f);
  EXPECT_EQ(plugin.GetParameter(0), 0.75f);
  EXPECT_EQ(record.beginEdits, std::vector<int32_t>{0});
  EXPECT_EQ(record.endEdits, std::vector<int32_t>{0});
  ASSERT_EQ(record.sizeWindows.size(), 1u);
  EXPECT_EQ(record.sizeWindows[0].width, 640);
  EXPECT_EQ(record.sizeWindows[0].height, 200);

  plugin.Host().Clear();
  plugin.Host().config.canSizeWindow = false;
  plugin.Dispatch(effVendorSpecific, 1, 640, nullptr, 0.5f);
  EXPECT_TRUE(plugin.Host().Record().sizeWindows.empty());
}

TEST_F(LoaderTest, InstancesAreIndependent) {
  auto second = Open(ProbeModulePath());
  ASSERT_TRUE(second);
  second->Host().config.tempo = 90.0;
  plugin.Host().config.tempo = 150.0;
  second->SetParameter(0, 0.1f);
  EXPECT_EQ(plugin.GetParameter(0), 0.5f);
  EXPECT_FLOAT_EQ(Render({}, 16).right[0], 0.15f);
  float left[16], right[16];
  float* outs[2] = {left, right};
  second->ProcessBlock({}, 16, outs);
  EXPECT_FLOAT_EQ(right[0], 0.09f);
  second->Unload();
  EXPECT_FALSE(second->Loaded());
  EXPECT_TRUE(plugin.Loaded());
}

}  // namespace
