// The editor's mailbox: posts from another thread arrive whole in the user-interface thread's
// take, keys show their last posted state, and the MIDI light and release-all are one-shot.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "gui/ui_mailbox.h"

TEST(UiMailbox, PostsFromAnotherThreadAreTakenOnce) {
  UiMailbox box;
  std::thread audio([&] {
    for (int32_t tag : {0, 5, 63, 64, 87, 127, 128, -1}) box.postControl(tag);
    box.postControl(5);
  });
  audio.join();
  std::set<int32_t> seen;
  box.takeControls([&](int32_t tag) { EXPECT_TRUE(seen.insert(tag).second); });
  EXPECT_EQ(seen, (std::set<int32_t>{0, 5, 63, 64, 87, 127}));
  int32_t again = 0;
  box.takeControls([&](int32_t) { ++again; });
  EXPECT_EQ(again, 0);
}

TEST(UiMailbox, KeysShowTheirLastStateAndReleaseAll) {
  UiMailbox box;
  box.postKey(60, true);
  box.postKey(61, true);
  box.postKey(61, false);
  box.postKey(96, true);
  box.postKey(200, true);  // ignored
  std::vector<std::pair<int32_t, bool>> keys;
  box.takeKeys([&](int32_t note, bool down) { keys.emplace_back(note, down); });
  EXPECT_EQ(keys, (std::vector<std::pair<int32_t, bool>>{{60, true}, {61, false}, {96, true}}));
  box.postReleaseAllKeys();
  int32_t released = 0, pressed = 0;
  box.takeKeys([&](int32_t, bool down) { down ? ++pressed : ++released; });
  EXPECT_EQ(released, 128);
  EXPECT_EQ(pressed, 0);
}

TEST(UiMailbox, MidiLightIsTakenOnce) {
  UiMailbox box;
  EXPECT_EQ(box.takeMidiLight(), -1);
  box.postMidiLight(true);
  box.postMidiLight(false);
  EXPECT_EQ(box.takeMidiLight(), 0);
  EXPECT_EQ(box.takeMidiLight(), -1);
}
