// Gestures through the offscreen window's scripted pointer: click routing of the frame, the
// circular knob, buttons, the text field and the pop-up menu.
#include <gtest/gtest.h>

#include <cmath>

#include "gui_test_support.h"

using namespace guitest;
using PS = COffscreenWindow::PointerState;

namespace {

// A view that counts the clicks it gets.
struct ClickView : CView {
  explicit ClickView(const CRect& r) : CView(r) {}
  void mouse(CDrawContext*, CPoint& where) override {
    ++clicks;
    at = where;
  }
  int32_t clicks = 0;
  CPoint at;
};

}  // namespace

TEST(FrameClicks, LastAddedMouseEnabledViewUnderThePointerEdgesIncluded) {
  auto frame = MakeFrame();
  frame->setMouseableArea(CRect(0, 0, 100, 60));
  auto* lower = new ClickView(CRect(10, 10, 30, 30));
  auto* upper = new ClickView(CRect(30, 10, 50, 30));  // shares the edge x = 30
  auto* disabled = new ClickView(CRect(40, 10, 60, 30));
  disabled->setMouseEnabled(false);
  frame->addView(lower);
  frame->addView(upper);
  frame->addView(disabled);
  auto& off = Offscreen(*frame);
  off.click(*frame, 30, 20, kLButton);  // on the shared edge: the later view
  EXPECT_EQ(upper->clicks, 1);
  EXPECT_EQ(lower->clicks, 0);
  off.click(*frame, 10, 10, kLButton);  // top-left corner
  off.click(*frame, 29, 30, kLButton);  // bottom edge
  EXPECT_EQ(lower->clicks, 2);
  off.click(*frame, 55, 20, kLButton);  // only the disabled view is there
  EXPECT_EQ(upper->clicks + lower->clicks + disabled->clicks, 3);
  // A modal view gets every click.
  auto* modal = new ClickView(CRect(0, 0, 5, 5));
  frame->addView(modal);
  EXPECT_TRUE(frame->setModalView(modal));
  EXPECT_FALSE(frame->setModalView(lower));
  off.click(*frame, 20, 20, kLButton);
  EXPECT_EQ(modal->clicks, 1);
  EXPECT_EQ(lower->clicks, 2);
  frame->removeView(modal, true);
  EXPECT_EQ(frame->getModalView(), nullptr);
  // Outside the frame's mouseable area nothing is clicked.
  frame->setMouseableArea(CRect(0, 0, 20, 20));
  off.click(*frame, 25, 25, kLButton);
  EXPECT_EQ(lower->clicks, 2);
}

TEST(FrameViews, RemoveWithoutForgetKeepsTheViewAndFrameDeletesTheRest) {
  RegisterTestResources();
  CBitmap strip(kStrip8);
  int32_t live = CBitmap::liveCount();
  auto frame = MakeFrame();
  auto* kept = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, 8, 10, &strip);
  auto* owned = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 2, 8, 10, &strip);
  frame->addView(kept);
  frame->addView(owned);
  EXPECT_EQ(strip.getNbReference(), 3);
  EXPECT_TRUE(frame->removeView(kept, false));
  EXPECT_FALSE(frame->isChild(kept));
  EXPECT_EQ(kept->getFrame(), nullptr);
  EXPECT_FALSE(frame->removeView(kept, false));
  delete kept;
  frame.reset();  // deletes the knob still in it
  EXPECT_EQ(strip.getNbReference(), 1);
  EXPECT_EQ(CBitmap::liveCount(), live);
}

TEST(CircularKnob, FollowsThePointerAngleOverTheArc) {
  CAnimKnob knob(CRect(0, 0, 20, 20), nullptr, 1, 8, 10, nullptr);
  struct Case {
    CPoint at;
    float value;
  } cases[] = {
      {{0, 20}, 0.0f},      // lower left: min
      {{20, 20}, 1.0f},     // lower right: max
      {{10, 0}, 0.5f},      // straight up: middle
      {{0, 10}, 1 / 6.0f},  // left: 45 degrees into 270
      {{9, 30}, 0.0f},      // gap at the bottom, left of centre: min
      {{11, 30}, 1.0f},     // gap, right of centre: max
  };
  for (const Case& c : cases)
    EXPECT_NEAR(knob.valueFromPoint(c.at), c.value, 1e-4) << c.at.x << "," << c.at.y;
}

TEST(CircularKnob, DragTellsListenerAndBracketsTheEdit) {
  FakeHost host;
  VirtualClock clock;
  TestEffect effect;
  AEffGUIEditor editor(&effect);
  auto frame = MakeFrame(&editor);
  CountingListener listener;
  auto* knob = new CAnimKnob(CRect(40, 20, 60, 40), &listener, 7, 8, 10, nullptr);
  frame->addView(knob);
  // Press on the left (1/6), move straight up (1/2), release over the right side.
  Offscreen(*frame).click(*frame, 40, 30, kLButton, {{50, 10, kLButton}, {60, 30, 0}});
  ASSERT_EQ(listener.calls, 2);
  EXPECT_NEAR(listener.values[0], 1 / 6.0f, 1e-4);
  EXPECT_NEAR(listener.values[1], 0.5f, 1e-4);
  EXPECT_NEAR(knob->getValue(), 0.5f, 1e-4);  // the release position is not applied
  EXPECT_EQ(host.count(audioMasterBeginEdit), 1);
  EXPECT_EQ(host.count(audioMasterEndEdit), 1);
  // Without the left button nothing happens.
  Offscreen(*frame).click(*frame, 60, 30, kRButton);
  EXPECT_EQ(listener.calls, 2);
  EXPECT_EQ(host.count(audioMasterBeginEdit), 1);
}

TEST(Buttons, OnOffTogglesAndKickIsMomentary) {
  VirtualClock clock;
  RegisterTestResources();
  CBitmap halves(kHalves);
  auto frame = MakeFrame();
  CountingListener listener;
  auto* onOff = new COnOffButton(CRect(0, 0, 10, 10), &listener, 1, &halves);
  auto* kick = new CKickButton(CRect(20, 0, 30, 10), &listener, 2, 10, &halves);
  frame->addView(onOff);
  frame->addView(kick);
  auto& off = Offscreen(*frame);
  off.click(*frame, 5, 5, kLButton);
  EXPECT_EQ(onOff->getValue(), 1.0f);
  off.click(*frame, 5, 5, kLButton);
  EXPECT_EQ(onOff->getValue(), 0.0f);
  EXPECT_EQ(listener.calls, 2);
  listener.values.clear();
  off.click(*frame, 25, 5, kLButton, {{25, 5, kLButton}, {25, 5, 0}});
  EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(kick->getValue(), 0.0f);
}

TEST(TextEdit, EditsInPlaceAndTellsOnlyOfAChange) {
  auto frame = MakeFrame();
  CountingListener listener;
  auto* field = new CTextEdit(CRect(0, 0, 60, 14), &listener, 85, "Bass", nullptr, 1);
  auto* elsewhere = new ClickView(CRect(70, 0, 90, 14));
  frame->addView(field);
  frame->addView(elsewhere);
  auto& off = Offscreen(*frame);

  off.click(*frame, 10, 5, kLButton);
  EXPECT_TRUE(field->isEditing());
  EXPECT_EQ(frame->getFocusView(), field);
  EXPECT_TRUE(off.textInputOn());
  off.typeText(*frame, "", true);  // Return without a change
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(listener.calls, 0);

  off.click(*frame, 10, 5, kLButton);
  off.pressKey(*frame, VKEY_BACK);
  off.typeText(*frame, "e 2", true);
  EXPECT_EQ(field->text(), "Base 2");
  EXPECT_EQ(listener.calls, 1);
  char buffer[CTextEdit::kMaxLength + 1];
  field->getText(buffer);
  EXPECT_STREQ(buffer, "Base 2");

  // Losing focus to a click elsewhere ends the edit with the typed text.
  off.click(*frame, 10, 5, kLButton);
  off.typeText(*frame, "!", false);
  off.click(*frame, 80, 5, kLButton);
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(field->text(), "Base 2!");
  EXPECT_EQ(listener.calls, 2);
  EXPECT_EQ(elsewhere->clicks, 1);

  // Escape keeps the old text; the length stops at 255.
  off.click(*frame, 10, 5, kLButton);
  off.typeText(*frame, "xyz", false);
  off.pressKey(*frame, VKEY_ESCAPE);
  EXPECT_EQ(field->text(), "Base 2!");
  field->setText(std::string(300, 'a').c_str());
  EXPECT_EQ(field->text().size(), 255u);
  off.click(*frame, 10, 5, kLButton);
  off.typeText(*frame, "bbb", true);
  EXPECT_EQ(field->text(), std::string(255, 'a'));
}

TEST(OptionMenu, EntriesCurrentAndChoice) {
  auto frame = MakeFrame();
  CountingListener listener;
  auto* menu = new COptionMenu(CRect(10, 10, 20, 24), &listener, 87, nullptr, nullptr,
                               kNoDrawStyle | kCheckStyle);
  frame->addView(menu);
  menu->addEntry("empty", 0);
  EXPECT_TRUE(menu->removeEntry(0));
  EXPECT_FALSE(menu->removeEntry(0));
  for (const char* name : {"one", "two", "three"}) menu->addEntry(name, menu->getNbEntries());
  menu->addEntry("zero", 0);
  EXPECT_EQ(menu->getNbEntries(), 4);
  char text[256];
  ASSERT_TRUE(menu->getEntry(1, text));
  EXPECT_STREQ(text, "one");
  EXPECT_TRUE(menu->setCurrent(2));
  EXPECT_FALSE(menu->setCurrent(4));
  EXPECT_FALSE(menu->setCurrent(-1));
  EXPECT_EQ(menu->getCurrent(), 2);

  auto& off = Offscreen(*frame);
  off.queuePopupAnswer(3);
  off.click(*frame, 15, 15, kLButton);
  ASSERT_EQ(off.popups().size(), 1u);
  EXPECT_EQ(off.popups()[0].checked, 2);
  EXPECT_EQ(off.popups()[0].under, menu->getViewSize());
  EXPECT_EQ(off.popups()[0].entries[3], "three");
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(menu->getValue(), 3.0f);
  EXPECT_EQ(menu->getCurrent(), 3);

  // Dismissed: nothing changes. The right button opens it too.
  off.click(*frame, 15, 15, kRButton);
  EXPECT_EQ(off.popups().size(), 2u);
  EXPECT_EQ(listener.calls, 1);
  // Without kCheckStyle no entry is marked.
  menu->setStyle(0);
  menu->takeFocus();
  EXPECT_EQ(off.popups().back().checked, -1);
}
