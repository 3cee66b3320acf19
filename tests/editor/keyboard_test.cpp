// The on-screen keyboard: velocity from the press height, notes queued for the audio thread and
// echoed as MIDI, both parts of a white key lit while held, and the key display of played notes.
#include "editor/controls_key.h"
#include "editor_fixture.h"

namespace z8edtest {
namespace {

class Keyboard : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(Open(true));
  }
};

TEST_F(Keyboard, PressHeightGivesTheVelocity) {
  struct Case {
    int32_t x, y, note, velocity;
  } cases[] = {
      {345, 246, 60, 25},   // top of C's upper part
      {345, 300, 60, 79},   // lower in it
      {350, 355, 60, 127},  // bottom of C's lower part: 134 limited
      {358, 246, 61, 25},   // black key: top
      {358, 313, 61, 125},  // black key: bottom
      {740, 355, 96, 127},  // top key: bottom, limited
      {740, 246, 96, 25},
  };
  for (const Case& c : cases) {
    Window().click(*Frame(), c.x, c.y, kLButton);
    const auto notes = Notes();
    ASSERT_EQ(notes.size(), 2u) << c.x << "," << c.y;
    EXPECT_EQ(notes[0].status, 0x90);
    EXPECT_EQ(notes[0].data1, c.note);
    EXPECT_EQ(notes[0].data2, c.velocity) << c.x << "," << c.y;
    EXPECT_EQ(notes[1].data1, c.note);
    EXPECT_EQ(notes[1].data2, 0);  // released: note on with velocity 0
    const auto out = MidiOut();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].status, 0x90);
    EXPECT_EQ(out[0].data2, c.velocity);
    EXPECT_EQ(out[1].status, 0x90);
    EXPECT_EQ(out[1].data2, 0);
  }
  // The voices are not touched from this thread: no note plays before the next block.
  for (int32_t k = 0; k < plugin->numVoices; ++k) EXPECT_EQ(plugin->engine->voices[k].gate, 0.0f);
}

TEST_F(Keyboard, AHeldWhiteKeyLightsBothParts) {
  Z8Key* upper = editor->KeyForNote(60);
  Z8Key* lower = upper->getPartner();
  ASSERT_NE(lower, nullptr);
  Idle();
  Window().clearDrawLog();
  Window().click(*Frame(), 345, 250, kLButton, {{345, 250, kLButton}, {500, 100, kLButton}});
  EXPECT_FLOAT_EQ(upper->getValue(), 0.0f);
  EXPECT_FLOAT_EQ(lower->getValue(), 0.0f);
  // Each part was drawn pressed (second image) and then released again.
  for (Z8Key* part : {upper, lower}) {
    std::vector<int32_t> offsets;
    for (const CDrawCall& d : Window().drawLog()) {
      if (d.kind == CDrawCall::kImage && d.rect == part->getViewSize())
        offsets.push_back(d.offset.y);
    }
    ASSERT_GE(offsets.size(), 2u);
    EXPECT_EQ(offsets.front(), part->getHeight());
    EXPECT_EQ(offsets.back(), 0);
  }
  // Moving off the key while held changes nothing: one note on, one note off.
  EXPECT_EQ(Notes().size(), 2u);
  // Another button alone plays the key for one pass.
  Window().click(*Frame(), 345, 250, kRButton, {{345, 250, kRButton}});
  EXPECT_EQ(Notes().size(), 2u);
}

TEST_F(Keyboard, PlayedNotesLightTheirKeys) {
  Z8EditorLink* link = plugin->EditorLink();
  link->KeyDisplay(35, true);
  link->KeyDisplay(97, true);
  link->KeyDisplay(96, true);
  link->KeyDisplay(62, true);
  Idle();
  int32_t lit = 0;
  for (int32_t i = 0; i < kNumKeyControls; ++i) {
    if (Z8Key* k = editor->KeyControl(i)) lit += k->getValue() != 0.0f;
  }
  EXPECT_EQ(lit, 3);  // the top key alone, D in both parts
  EXPECT_FLOAT_EQ(editor->KeyForNote(96)->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(editor->KeyForNote(62)->getPartner()->getValue(), 1.0f);
  EXPECT_EQ(editor->KeyForNote(35), nullptr);
  EXPECT_EQ(editor->KeyForNote(97), nullptr);
}

TEST_F(Keyboard, NoWheelsOrKeysOnTheSmallPanel) {
  ASSERT_TRUE(editor->Shrink());
  EXPECT_FALSE(editor->CreateKeyboard());
  EXPECT_FALSE(editor->CreateWheels());
  for (int32_t i = 0; i < kNumKeyControls; ++i) EXPECT_EQ(editor->KeyControl(i), nullptr);
  EXPECT_EQ(editor->GetControl(kTagPitchWheel), nullptr);
}

}  // namespace
}  // namespace z8edtest
