// The plug-in as the module makes it, with its editor: the changes the engine makes itself
// reach the editor through the plug-in's virtual parameter entry.
#include <gtest/gtest.h>

#include "module/z8edit.h"
#include "plugin/shell_fixture.h"
#include "synth/param_table.h"

namespace {

// Both host calls go through the virtual parameter entry, so the editor follows them.
TEST(EditorRoute, SuspendAndRateChangeReachTheEditor) {
  setenv("ZEL88_HEADLESS", "1", 0);
  Z8Edit edit(&shelltest::VersionOnlyHost);
  ASSERT_FALSE(edit.InitFailed());
  shelltest::ParameterLog log;
  edit.SetEditorLink(&log);
  edit.setParameter(kParamPitchBend, 0.9f);
  edit.suspend();
  EXPECT_EQ(log.values[kParamPitchBend], 0.5f);

  log.values.clear();
  edit.setSampleRate(48000.0f);
  for (int32_t index : {55, 56, 57, 58, 18, 19, 20, 21, 27, 28})
    EXPECT_EQ(log.values.count(index), 1u) << index;
  edit.SetEditorLink(nullptr);
}

}  // namespace
