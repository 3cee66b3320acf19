// What the plug-in tells its editor from other threads only reaches the views in the editor's
// idle call; the program-edited flag, the program section and the key display follow it.
#include <thread>

#include "editor/controls_key.h"
#include "editor_fixture.h"
#include "gui/cparamdisplay.h"

namespace z8edtest {
namespace {

template <class F>
void OnOtherThread(F&& f) {
  std::thread t(std::forward<F>(f));
  t.join();
}

TEST_F(EditorTest, OtherThreadsChangeViewsOnlyThroughIdle) {
  ASSERT_TRUE(Open(true));
  Idle();
  CControl* knob = editor->GetControl(10);
  CControl* led = editor->GetControl(kTagMidiLed);
  Z8Key* key = editor->KeyForNote(60);
  ASSERT_TRUE(knob && led && key && key->getPartner());
  const float before = knob->getValue();

  OnOtherThread([this] {
    plugin->setParameter(10, 0.875f);
    plugin->EditorLink()->KeyDisplay(60, true);
    plugin->EditorLink()->SetMidiLed(true);
  });
  // Nothing of the panel moved yet: the calls only posted to the mailbox.
  EXPECT_FLOAT_EQ(knob->getValue(), before);
  EXPECT_FLOAT_EQ(key->getValue(), 0.0f);
  EXPECT_FLOAT_EQ(led->getValue(), 0.0f);

  Idle();
  EXPECT_FLOAT_EQ(knob->getValue(), plugin->getParameter(10));
  EXPECT_FLOAT_EQ(key->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(key->getPartner()->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(led->getValue(), 1.0f);

  OnOtherThread([this] {
    plugin->EditorLink()->ReleaseAllKeys();
    plugin->EditorLink()->SetMidiLed(false);
  });
  Idle();
  EXPECT_FLOAT_EQ(key->getValue(), 0.0f);
  EXPECT_FLOAT_EQ(key->getPartner()->getValue(), 0.0f);
  EXPECT_FLOAT_EQ(led->getValue(), 0.0f);
}

TEST_F(EditorTest, PostsWhileClosedOrShrunkAreHarmless) {
  OnOtherThread([this] {
    plugin->setParameter(3, 1.0f);
    plugin->EditorLink()->KeyDisplay(50, true);
    plugin->EditorLink()->SetMidiLed(true);
  });
  Idle();  // no frame: nothing to apply
  ASSERT_TRUE(Open(false));
  OnOtherThread([this] { plugin->EditorLink()->KeyDisplay(61, true); });
  Idle();
  EXPECT_FLOAT_EQ(editor->GetControl(3)->getValue(), 1.0f);
  editor->close();
  OnOtherThread([this] { plugin->EditorLink()->KeyDisplay(61, false); });
  Idle();
}

TEST_F(EditorTest, ProgramEditedOnlyForParametersWithAControl) {
  struct Case {
    bool large;
    int32_t index;
    bool edited;
  } cases[] = {{false, 64, false},
               {true, 64, true},
               {false, 65, false},
               {false, 12, true},
               {true, 67, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(c.large));
    plugin->ClearUiFlagBits(kUiProgramEdited);
    plugin->setParameter(c.index, 0.3f);
    EXPECT_EQ(plugin->HasUiFlags(kUiProgramEdited), c.edited)
        << c.index << (c.large ? " large" : " small");
    Idle();
    editor->close();
  }
}

// A program change ends with the flag clear, and idle applying the posted changes later does
// not set it again.
TEST_F(EditorTest, ProgramChangeLightsTheNumberOfTheMode) {
  ASSERT_TRUE(Open(false));
  plugin->setParameter(20, 0.4f);
  EXPECT_TRUE(plugin->HasUiFlags(kUiProgramEdited));
  OnOtherThread([this] { plugin->setProgram(2 * 64 + 6 * 8 + 4); });
  EXPECT_FALSE(plugin->HasUiFlags(kUiProgramEdited));
  Idle();
  EXPECT_FALSE(plugin->HasUiFlags(kUiProgramEdited));
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(editor->GetControl(kTagNumber0 + d)->getValue(), d == 4 ? 1.0f : 0.0f) << d;
  }
  for (int32_t tag = 0; tag < 64; ++tag) {
    EXPECT_FLOAT_EQ(editor->GetControl(tag)->getValue(), plugin->getParameter(tag)) << tag;
  }
  // In bank mode the lit button is the bank.
  plugin->SetUiFlags(kUiBankMode);
  OnOtherThread([this] { plugin->setProgram(5 * 64 + 1); });
  Idle();
  for (int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(editor->GetControl(kTagNumber0 + d)->getValue(), d == 5 ? 1.0f : 0.0f) << d;
  }
  EXPECT_FLOAT_EQ(editor->GetControl(kTagBank)->getValue(), 1.0f);
}

TEST_F(EditorTest, NameChangeReachesTheField) {
  ASSERT_TRUE(Open(false));
  char name[] = "From The Host";
  OnOtherThread([&] { plugin->setProgramName(name); });
  auto* field = static_cast<CTextEdit*>(editor->GetControl(kTagName));
  EXPECT_NE(field->text(), "From The Host");
  Idle();
  EXPECT_EQ(field->text(), "From The Host");
}

}  // namespace
}  // namespace z8edtest
