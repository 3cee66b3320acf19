// The editor beside the audio thread: program changes from MIDI rendered on one thread while
// the editor's idle draws the program section on another, and the host reads the name.
#include <atomic>
#include <thread>
#include <vector>

#include "editor/controls_digits.h"
#include "editor_fixture.h"
#include "plugin/render_fixture.h"

namespace z8edtest {
namespace {

class EditorThreads : public EditorTest {};

TEST_F(EditorThreads, MidiProgramChangesWhileTheEditorDraws) {
  ASSERT_TRUE(Open(false));
  auto* display = static_cast<Z8DigitProg*>(editor->GetControl(kTagProgram));
  ASSERT_NE(display, nullptr);
  plugin->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
  constexpr int32_t kBlocks = 300, kBlock = 64;
  std::vector<z8render::TimedMessage> changes;
  for (int32_t b = 0; b < kBlocks; ++b) {
    changes.push_back({b * kBlock, 0xC0, static_cast<uint8_t>((b * 37) % 128), 0});
    if (b % 10 == 0) changes.push_back({b * kBlock + 1, 0xB0, 32, static_cast<uint8_t>(b % 4)});
  }
  std::atomic<bool> done{false};
  std::thread audio([&] {
    z8render::Render(*plugin, kBlocks * kBlock, kBlock, changes);
    done.store(true);
  });
  char name[32];
  while (!done.load()) {
    Idle();
    plugin->getProgramName(name);
  }
  audio.join();
  Idle();
  // The display shows the program that the last change selected.
  display->refresh();
  const int32_t shown =
      display->digitValue[0] * 64 + display->digitValue[1] * 8 + display->digitValue[2];
  EXPECT_EQ(shown, plugin->getProgram());
  EXPECT_EQ(shown % 128, ((kBlocks - 1) * 37) % 128);
  plugin->getProgramName(name);
  char stored[32];
  plugin->getProgramNameIndexed(0, shown, stored);
  EXPECT_STREQ(name, stored);
}

}  // namespace
}  // namespace z8edtest
