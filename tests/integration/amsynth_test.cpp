// The loader against a plug-in that nobody here wrote: Debian's amsynth, when it is installed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "loader/midi_file.h"
#include "module_fixture.h"

// amsynth keeps a few objects of its own to the end of the process; the leak checker of the
// sanitizer build is told that they are not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:amsynth_vst.so\n";
}

namespace {

constexpr const char* kAmsynth = "/usr/lib/vst/amsynth_vst.so";

class AmsynthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileExists(kAmsynth)) GTEST_SKIP() << kAmsynth << " is not installed";
    // amsynth keeps its banks in this folder and refuses to start without it.
    if (const char* home = getenv("HOME")) {
      std::error_code ignored;
      std::filesystem::create_directories(std::string(home) + "/.local/share/amsynth", ignored);
    }
    std::string error;
    ASSERT_TRUE(plugin.Load(kAmsynth, &error)) << error;
  }
  PluginInstance plugin;
};

TEST_F(AmsynthTest, ReportsItself) {
  AEffect* e = plugin.Effect();
  EXPECT_EQ(e->uniqueID, MakeFourCharId('a', 'm', 's', 'y'));
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_GT(e->numParams, 0);
  EXPECT_TRUE(e->flags & effFlagsIsSynth);
  EXPECT_EQ(plugin.EffectName(), "amsynth");
  EXPECT_EQ(plugin.ParameterName(0), "amp_attack");
  EXPECT_EQ(plugin.CanDo("receiveVstMidiEvent"), 1);
}

TEST_F(AmsynthTest, RendersTheDemoPiece) {
  MidiFile demo;
  std::string error;
  ASSERT_TRUE(ReadMidiFile(SourcePath("demo/demo.mid"), &demo, &error)) << error;
  plugin.SetSampleRate(48000.0f);
  plugin.SetBlockSize(256);
  plugin.Resume();
  int64_t frames = static_cast<int64_t>(demo.lengthSeconds * 48000) + 48000;
  RenderResult result = RenderEvents(plugin, EventsFromMidiFile(demo, 48000.0), frames, 256);
  plugin.Suspend();
  ASSERT_EQ(result.left.size(), static_cast<size_t>(frames));
  double energy = 0.0;
  for (size_t i = 0; i < result.left.size(); ++i) {
    ASSERT_TRUE(std::isfinite(result.left[i]) && std::isfinite(result.right[i])) << i;
    energy += result.left[i] * result.left[i];
  }
  EXPECT_GT(energy / frames, 1e-4);  // it played
  // Silence before the first note would mean the events came late; the first note is at 0.
  float early = 0.0f;
  for (int i = 0; i < 2400; ++i) early = std::fmax(early, std::fabs(result.left[i]));
  EXPECT_GT(early, 0.0f);
}

}  // namespace
