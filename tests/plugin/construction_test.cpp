// Tests of building the plug-in: the module entry's steps, the set-up the host sees, the state
// after construction, the controller-map message, and construction failures that stay with
// the one object that failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "core/registry.h"
#include "module/z8entry.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "plugin/shell_fixture.h"
#include "synth/param_table.h"

namespace {

// Size in bytes of the one nothrow array allocation to refuse (0: none).
size_t gRefusedArraySize = 0;

constexpr size_t kDelayLineBytes = sizeof(float) * kDelayLineLength;
constexpr size_t kSavedOutBytes = sizeof(float) * kSavedOutLength;

int gVersionQueries = 0;
intptr_t CountingHost(AEffect* effect, int32_t opcode, int32_t, intptr_t, void*, float) {
  if (opcode == audioMasterVersion) {
    ++gVersionQueries;
    EXPECT_EQ(effect, nullptr);
    return 2400;
  }
  return 0;
}
intptr_t OldHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) {
  return 0;
}

class ConstructionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZEL88_HEADLESS", "1", 0);
    gRefusedArraySize = 0;
  }
  void TearDown() override { gRefusedArraySize = 0; }

  platform::MemorySettingsStore settings;
  platform::FakeMessageBoxService boxes;
};

void Close(AEffect* effect) {
  ASSERT_NE(effect, nullptr);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace

// Lets a test refuse one of the constructor's buffer allocations.
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  if (gRefusedArraySize != 0 && size == gRefusedArraySize) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

TEST_F(ConstructionTest, EntryOpensTheKeyAsksTheHostAndBuilds) {
  gVersionQueries = 0;
  AEffect* effect = Z8CreateEffect(&CountingHost);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(gVersionQueries, 1);
  EXPECT_STREQ(gRegistryKey.GetPtr(), "Zel-88");
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->numPrograms, 512);
  EXPECT_EQ(effect->numParams, 65);
  EXPECT_EQ(effect->numInputs, 1);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->uniqueID, 0x5A384946);
  // Replacing, mono, chunks and a synth; no VU, no clip (the editor flag is the base's).
  EXPECT_EQ(effect->flags & ~effFlagsHasEditor,
            effFlagsCanReplacing | effFlagsCanMono | effFlagsProgramChunks | effFlagsIsSynth);
  Close(effect);
}

TEST_F(ConstructionTest, HostsWithoutAVersionGetNothing) {
  EXPECT_EQ(Z8CreateEffect(&OldHost), nullptr);
  EXPECT_EQ(Z8CreateEffect(nullptr), nullptr);
}

TEST_F(ConstructionTest, StateAfterConstruction) {
  auto z = shelltest::MakeZ8();
  ASSERT_FALSE(z->InitFailed());
  EXPECT_EQ(z->getProgram(), 0);
  EXPECT_FALSE(z->HasUiFlags(kUiProgramEdited | kUiAutomate | kUiSendAllOnProgram));
  EXPECT_EQ(z->getParameter(kParamSpare), 0.0f);
  EXPECT_EQ(z->getParameter(kParamPitchBend), 0.5f);
  EXPECT_EQ(z->getParameter(kParamVoices), static_cast<float>(z->numVoices));
  EXPECT_EQ(z->engine, z->engineBlock);
  for (int k = 0; k < kMaxVoices; ++k) EXPECT_EQ(z->voiceTable[k], &z->engine->voices[k]);
  EXPECT_EQ(z->nextEventFrame, kNoEventFrame);
  EXPECT_EQ(z->resizeAllowed, 1);
  EXPECT_EQ(z->midiOutCount, 0);
  for (const Z8Voice& v : z->engine->voices) EXPECT_EQ(v.note, 255.0f);
}

TEST_F(ConstructionTest, ProgramRecordDefaults) {
  Z8Program program;
  ASSERT_NE(program.values, nullptr);
  for (int32_t i = 0; i < kNumStoredParams; ++i) EXPECT_EQ(program.values[i], 0.0f);
  EXPECT_STREQ(program.name, "empty ...");
  EXPECT_EQ(program.voices, 5);
}

TEST_F(ConstructionTest, ControllerMapSyntaxErrorIsShownWithItsLine) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zel88-ctlmap-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "controlmap.txt") << "ZEL88CTLMAP1\n\n;\n\n\n\nno_such_key=CC:1\n";
  RegistryOpen("Zel-88");
  RegistryWriteStr("InstallDir", folder.string().c_str());

  auto z = shelltest::MakeZ8();
  EXPECT_FALSE(z->InitFailed());
  bool shown = false;
  for (const platform::BoxRequest& box : boxes.shown)
    if (box.text == "Error in file controlmap.txt at line 7") shown = true;
  EXPECT_TRUE(shown);
  std::filesystem::remove_all(folder);
}

// A failed construction refuses only its own object; the next instance builds normally.
TEST_F(ConstructionTest, FailureBelongsToTheOneConstruction) {
  gRefusedArraySize = kDelayLineBytes;
  EXPECT_EQ(Z8CreateEffect(&shelltest::VersionOnlyHost), nullptr);
  gRefusedArraySize = 0;
  AEffect* effect = Z8CreateEffect(&shelltest::VersionOnlyHost);
  ASSERT_NE(effect, nullptr);
  AEffect* second = Z8CreateEffect(&shelltest::VersionOnlyHost);
  ASSERT_NE(second, nullptr);
  Close(second);
  Close(effect);
}

TEST_F(ConstructionTest, RefusedBuffersFailConstructionCleanly) {
  struct Case {
    const char* what;
    size_t bytes;
    bool outOfMemoryBox;
  };
  const Case cases[] = {{"delay line", kDelayLineBytes, false},
                        {"saved outputs", kSavedOutBytes, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.shown.clear();
    gRefusedArraySize = c.bytes;
    Z8 z(&shelltest::VersionOnlyHost);
    gRefusedArraySize = 0;
    EXPECT_TRUE(z.InitFailed());
    EXPECT_EQ(!boxes.shown.empty(), c.outOfMemoryBox);
    if (c.outOfMemoryBox && !boxes.shown.empty()) {
      EXPECT_EQ(boxes.shown[0].text, "Out of Memory !!!");
    }
  }
}
}  // namespace
