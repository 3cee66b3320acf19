// Knobs, wheels and switches under scripted pointer states: drag ranges and fine modes, the
// knob modes, limits, the revert to the stored program value, spring-back and the switch press.
#include <cmath>

#include "editor/controls_button.h"
#include "editor/controls_knob.h"
#include "editor_fixture.h"

namespace z8edtest {
namespace {

using PS = COffscreenWindow::PointerState;

class ValueControls : public EditorTest {
 protected:
  // The centre of a control.
  CPoint Centre(int32_t tag) {
    const CRect& r = editor->GetControl(tag)->getViewSize();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // A press at the centre, one move dy pixels up with the same buttons, then the release there.
  void DragUp(int32_t tag, int32_t buttons, int32_t dy) {
    const CPoint c = Centre(tag);
    Window().click(*Frame(), c.x, c.y, buttons, {{c.x, c.y - dy, buttons}, {c.x, c.y - dy, 0}});
  }
  void SetShown(int32_t tag, float v) {
    plugin->setParameter(tag, v);
    Idle();
  }
  float& Stored(int32_t index) {
    Z8Program* p = nullptr;
    plugin->GetCurrentProgram(&p);
    return p->values[index];
  }
};

TEST_F(ValueControls, KnobDragRangesAndFineModes) {
  ASSERT_TRUE(Open(false));
  struct Case {
    int32_t buttons, dy;
    float change;
  } cases[] = {
      {kLButton, 75, 0.5f},                        // 150 pixels for the range
      {kLButton | kShift, 150, 0.25f},             // 600 with Shift
      {kRButton, 150, 0.25f},                      // and with the right button
      {kLButton | kControl | kShift, 150, 0.25f},  // Ctrl+Shift is no revert
      {kLButton, -30, -0.2f},                      // down lowers the value
  };
  for (const Case& c : cases) {
    SetShown(10, 0.25f);
    HostCalls().clear();
    DragUp(10, c.buttons, c.dy);
    EXPECT_NEAR(plugin->getParameter(10), 0.25f + c.change, 1e-5f) << c.buttons;
    EXPECT_EQ(Window().cursor(), kCursorDefault);
    // One edit gesture for the host around the drag.
    ASSERT_EQ(HostCalls().size(), 2u) << c.buttons;
    EXPECT_EQ(HostCalls()[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(HostCalls()[1].opcode, audioMasterEndEdit);
    EXPECT_EQ(HostCalls()[1].index, 10);
  }
}

TEST_F(ValueControls, KnobLimitsAndTheReleaseStep) {
  ASSERT_TRUE(Open(false));
  plugin->SetUiFlags(kUiAutomate);
  // At the top a further drag up reports nothing once the knob shows its value.
  SetShown(14, 1.0f);
  HostCalls().clear();
  DragUp(14, kLButton, 40);
  EXPECT_FLOAT_EQ(plugin->getParameter(14), 1.0f);
  EXPECT_EQ(CountCalls(audioMasterAutomate), 0);

  // The position sampled after the last button check is not applied.
  SetShown(14, 0.0f);
  const CPoint c = Centre(14);
  Window().click(*Frame(), c.x, c.y, kLButton, {{c.x, c.y - 30, kLButton}, {c.x, c.y - 60, 0}});
  EXPECT_NEAR(plugin->getParameter(14), 0.2f, 1e-5f);

  // A middle-button press runs one step: no change, but an edit gesture all the same.
  HostCalls().clear();
  DragUp(14, kMButton, 50);
  EXPECT_NEAR(plugin->getParameter(14), 0.2f, 1e-5f);
  EXPECT_EQ(CountCalls(audioMasterBeginEdit), 1);
  EXPECT_EQ(CountCalls(audioMasterEndEdit), 1);
  EXPECT_EQ(CountCalls(audioMasterAutomate), 0);
}

TEST_F(ValueControls, KnobInCircularMode) {
  ASSERT_TRUE(Open(false));
  AEffGUIEditor::knobMode.store(kCircularMode);
  SetShown(10, 0.25f);
  // The right button does nothing in the circular mode.
  HostCalls().clear();
  DragUp(10, kRButton, 75);
  EXPECT_FLOAT_EQ(plugin->getParameter(10), 0.25f);
  EXPECT_TRUE(HostCalls().empty());
  // Alt turns the drag linear again.
  DragUp(10, kLButton | kAlt, 75);
  EXPECT_NEAR(plugin->getParameter(10), 0.75f, 1e-5f);
  // The left button turns it by the angle: straight right of the centre is 5/6 of the arc.
  const CPoint c = Centre(10);
  Window().click(*Frame(), c.x + 12, c.y, kLButton);
  EXPECT_NEAR(plugin->getParameter(10), 225.0f / 270.0f, 1e-4f);
  // Any mode other than linear counts as circular.
  AEffGUIEditor::knobMode.store(kRelativCircularMode);
  SetShown(10, 0.25f);
  DragUp(10, kRButton, 75);
  EXPECT_FLOAT_EQ(plugin->getParameter(10), 0.25f);
}

TEST_F(ValueControls, CtrlClickRevertsAKnobToTheStoredValue) {
  ASSERT_TRUE(Open(false));
  Stored(10) = 0.3f;
  SetShown(10, 0.7f);
  Press(10, kLButton | kControl, {});
  EXPECT_FLOAT_EQ(plugin->getParameter(10), 0.3f);
  EXPECT_FLOAT_EQ(editor->GetControl(10)->getDefaultValue(), 0.3f);
  // Already at the stored value, the listener still hears of it; no edit gesture.
  plugin->SetUiFlags(kUiAutomate);
  Idle();
  HostCalls().clear();
  Press(10, kLButton | kControl, {});
  ASSERT_EQ(HostCalls().size(), 1u);
  EXPECT_EQ(HostCalls()[0].opcode, audioMasterAutomate);
  EXPECT_FLOAT_EQ(HostCalls()[0].value, 0.3f);
}

TEST_F(ValueControls, PitchWheelRevertDragAndSpringBack) {
  ASSERT_TRUE(Open(true));
  Stored(kTagPitchWheel) = 0.25f;
  Idle();
  // The wheel shows 0.5: the revert moves it and the press ends.
  Press(kTagPitchWheel, kLButton | kControl, {});
  EXPECT_FLOAT_EQ(plugin->getParameter(kTagPitchWheel), 0.25f);
  Idle();
  // Now it already shows the stored value: the press drags, and the release springs back to
  // the stored value, which the revert made the default.
  MidiOut();
  const CPoint c = Centre(kTagPitchWheel);
  Window().click(*Frame(), c.x, c.y, kLButton | kControl,
                 {{c.x, c.y - 30, kLButton | kControl}, {c.x, c.y - 30, kLButton | kControl}});
  EXPECT_FLOAT_EQ(plugin->getParameter(kTagPitchWheel), 0.25f);
  const auto out = MidiOut();
  ASSERT_GE(out.size(), 2u);
  bool reached = false;
  for (const Z8MidiMessage& m : out) {
    EXPECT_EQ(m.status, 0xE0);
    reached = reached || m.data2 == static_cast<int32_t>((0.25f + 30.0f / 150.0f) * 127.0f);
  }
  EXPECT_TRUE(reached);
  EXPECT_EQ(out.back().data2, 31);  // back at 0.25

  // The modulation wheel does not spring back; Shift makes its drag four times finer.
  SetShown(kTagModWheel, 0.0f);
  Window().click(*Frame(), Centre(kTagModWheel).x, Centre(kTagModWheel).y, kLButton | kShift,
                 {{Centre(kTagModWheel).x, Centre(kTagModWheel).y - 60, kLButton | kShift}});
  EXPECT_NEAR(plugin->getParameter(kTagModWheel), 0.1f, 1e-5f);
}

TEST_F(ValueControls, SwitchPressFlipsAndShowsThePressedImage) {
  ASSERT_TRUE(Open(false));
  auto* sw = static_cast<Z8Button*>(editor->GetControl(2));
  struct Case {
    float before, after;
  } cases[] = {{0.5f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
  for (const Case& c : cases) {
    sw->setValue(c.before);
    Idle();
    Window().clearDrawLog();
    Press(2, kLButton, {{0, 0, kLButton}});
    EXPECT_FLOAT_EQ(plugin->getParameter(2), c.after) << c.before;
    EXPECT_FALSE(sw->isPressed());
    // Drawn pressed (second or fourth image) during the press, released after it.
    std::vector<int32_t> offsets;
    for (const CDrawCall& d : Window().drawLog()) {
      if (d.kind == CDrawCall::kImage && d.resourceId == kBmpBlackSwitch &&
          d.rect == sw->getViewSize()) {
        offsets.push_back(d.offset.y);
      }
    }
    const int32_t lit = c.after != 0.0f ? 34 : 0;
    ASSERT_GE(offsets.size(), 2u);
    EXPECT_EQ(offsets.front(), lit + 17);
    EXPECT_EQ(offsets.back(), lit);
  }
  // A press without the left button does nothing.
  Press(2, kRButton, {});
  EXPECT_FLOAT_EQ(plugin->getParameter(2), 1.0f);
}

TEST_F(ValueControls, CtrlClickOnASwitch) {
  ASSERT_TRUE(Open(false));
  Stored(3) = 1.0f;
  SetShown(3, 0.0f);
  Press(3, kLButton | kControl, {});
  EXPECT_FLOAT_EQ(plugin->getParameter(3), 1.0f);
  // Buttons without a stored value (reference tone, program section) ignore it.
  for (int32_t tag : {kTagRefTone, kTagLoad, kTagRecord, kTagBank, kTagNumber0 + 3}) {
    const float before = editor->GetControl(tag)->getValue();
    const uint32_t flags = plugin->uiFlags.load();
    Press(tag, kLButton | kControl, {});
    EXPECT_FLOAT_EQ(editor->GetControl(tag)->getValue(), before) << tag;
    EXPECT_EQ(plugin->uiFlags.load(), flags) << tag;
  }
}

}  // namespace
}  // namespace z8edtest
