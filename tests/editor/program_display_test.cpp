// The program-number display dragged digit by digit (with carry and borrow), the voice-count
// display, and what the program display shows in record mode.
#include <cmath>
#include <vector>

#include "editor/controls_digits.h"
#include "editor_fixture.h"

namespace z8edtest {
namespace {

using PS = COffscreenWindow::PointerState;

constexpr int32_t kY = 164;                                     // middle of the program display
constexpr int32_t kBankX = 252, kGroupX = 262, kNumberX = 272;  // inside each digit

class ProgramDisplay : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_TRUE(Open(false));
    display = static_cast<Z8DigitProg*>(editor->GetControl(kTagProgram));
    ASSERT_NE(display, nullptr);
  }
  void Select(int32_t program) {
    plugin->setProgram(program);
    Idle();
  }
  // A left drag at x, dy pixels up (down when negative), released there.
  void Drag(int32_t x, int32_t dy, int32_t buttons = kLButton) {
    Window().click(*Frame(), x, kY, buttons, {{x, kY - dy, buttons}, {x, kY - dy, 0}});
  }
  int32_t Shown() {
    display->refresh();
    return display->digitValue[0] * 64 + display->digitValue[1] * 8 + display->digitValue[2];
  }
  Z8DigitProg* display = nullptr;
};

TEST_F(ProgramDisplay, DigitDragsCarryAndBorrow) {
  struct Case {
    int32_t from, x;
    std::vector<int32_t> dys;  // pointer heights above the press, one per step
    int32_t to;
  } cases[] = {
      {63, kNumberX, {10}, 64},     // 1-8-8 up one number: 2-1-1
      {64, kNumberX, {-10}, 63},    // and down one borrows back
      {1, kNumberX, {-1}, 0},       // down at all from a number above 0
      {0, kNumberX, {-9}, 0},       // from 0 the truncation leaves it until -10
      {511, kNumberX, {30}, 511},   // 8-8-8 stays
      {0, kNumberX, {-30}, 0},      // 1-1-1 stays
      {0, kNumberX, {35}, 3},       // three steps up
      {0, kNumberX, {95}, 8},       // a carry restarts the number at 0
      {0, kNumberX, {80, 90}, 9},   // ... from the pointer's height then
      {7 * 8, kGroupX, {10}, 64},   // the group carries into the bank
      {64, kGroupX, {-10}, 7 * 8},  // and borrows from it
      {2 * 64 + 5, kBankX, {20}, 4 * 64 + 5},
      {6 * 64, kBankX, {40}, 7 * 64},  // the bank stops at 8
  };
  for (const Case& c : cases) {
    Select(c.from);
    std::vector<PS> then;
    for (int32_t dy : c.dys) then.push_back({c.x, kY - dy, kLButton});
    then.push_back({c.x, kY - c.dys.back(), 0});
    Window().click(*Frame(), c.x, kY, kLButton, then);
    EXPECT_EQ(plugin->getProgram(), c.to) << c.from << " x " << c.x << " dy " << c.dys.back();
    EXPECT_EQ(Shown(), c.to) << c.from;
    // Every drag ends in number mode with the number lit.
    EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode | kUiGroupMode));
    EXPECT_FLOAT_EQ(editor->GetControl(kTagNumber0 + c.to % 8)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(display->getValue(), 0.0f);
  }
}

TEST_F(ProgramDisplay, ShiftStepsAreFiveTimesFiner) {
  // The single-precision 0.02 lies just below 0.02: 50 pixels are not yet a step.
  Select(0);
  Drag(kNumberX, 50, kLButton | kShift);
  EXPECT_EQ(plugin->getProgram(), 0);
  Drag(kNumberX, 51, kLButton | kShift);
  EXPECT_EQ(plugin->getProgram(), 1);
}

TEST_F(ProgramDisplay, BankDragShowsBankModeUntilTheRelease) {
  Select(0);
  HostCalls().clear();
  const uint32_t before = VirtualTicks::Now();
  // While the button is held the display is in bank mode; the release ends it after 100 ms.
  Window().click(*Frame(), kBankX, kY, kLButton, {{kBankX, kY - 10, kLButton}});
  EXPECT_GE(VirtualTicks::Now() - before, 100u);
  EXPECT_EQ(plugin->selBank, 1);
  EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode));
  EXPECT_FLOAT_EQ(editor->GetControl(kTagBank)->getValue(), 0.0f);
  ASSERT_GE(HostCalls().size(), 2u);
  EXPECT_EQ(HostCalls().front().opcode, audioMasterBeginEdit);
  EXPECT_EQ(HostCalls().front().index, kTagProgram);
  EXPECT_EQ(HostCalls().back().opcode, audioMasterEndEdit);

  // Each step of that drag reports 100 (bank mode), the release 0 (number mode).
  CDrawContext context(Frame());
  display->setValue(100.0f);
  editor->valueChanged(&context, display);
  EXPECT_TRUE(plugin->HasUiFlags(kUiBankMode));
  EXPECT_FLOAT_EQ(editor->GetControl(kTagBank)->getValue(), 1.0f);
  EXPECT_FLOAT_EQ(editor->GetControl(kTagNumber0 + 1)->getValue(), 1.0f);
  display->setValue(0.0f);
  editor->valueChanged(&context, display);
  EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode));
  EXPECT_FLOAT_EQ(editor->GetControl(kTagBank)->getValue(), 0.0f);
}

TEST_F(ProgramDisplay, GroupDragInBankModeKeepsTheBank) {
  Select(2 * 64 + 3 * 8 + 1);
  Press(kTagBank, kLButton, {});
  ASSERT_TRUE(plugin->HasUiFlags(kUiBankMode));
  Drag(kGroupX, 10);
  EXPECT_EQ(plugin->selBank, 2);
  EXPECT_EQ(plugin->getProgram(), 2 * 64 + 4 * 8 + 1);
}

TEST_F(ProgramDisplay, PressOnTheLeftEdgeMovesNothing) {
  Select(2 * 64 + 3 * 8 + 1);
  Window().click(*Frame(), 247, kY, kLButton, {{247, kY - 40, kLButton}, {247, kY - 40, 0}});
  EXPECT_EQ(plugin->getProgram(), 2 * 64 + 3 * 8 + 1);
  EXPECT_EQ(Shown(), 2 * 64 + 3 * 8 + 1);
  // A press without the left button does nothing at all.
  HostCalls().clear();
  Window().click(*Frame(), kNumberX, kY, kRButton, {{kNumberX, kY - 40, kRButton}});
  EXPECT_TRUE(HostCalls().empty());
  EXPECT_EQ(plugin->getProgram(), 2 * 64 + 3 * 8 + 1);
}

TEST_F(ProgramDisplay, RecordModeShowsTheStoreTarget) {
  Select(5);
  plugin->SetUiFlags(kUiRecordMode);
  plugin->recordBank = 3;
  plugin->recordGroup = 4;
  display->refresh();
  EXPECT_EQ(display->digitValue[0], 3);
  EXPECT_EQ(display->digitValue[1], 4);
  EXPECT_EQ(display->digitValue[2], 5);
  // A digit beyond its limit shows the limit.
  plugin->recordBank = 12;
  display->refresh();
  EXPECT_EQ(display->digitValue[0], 7);
}

class VoiceDisplay : public ProgramDisplay {
 protected:
  void DragVoices(int32_t dy, int32_t buttons = kLButton) {
    Window().click(*Frame(), 267, 122, buttons, {{267, 122 - dy, buttons}, {267, 122 - dy, 0}});
  }
};

TEST_F(VoiceDisplay, DragAndAltClick) {
  struct Case {
    int32_t from, dy, to;
  } cases[] = {{5, 200, 32}, {5, -200, 1}, {5, 26, 10}, {32, -11, 29}};
  for (const Case& c : cases) {
    plugin->setParameter(kTagVoices, static_cast<float>(c.from));
    Idle();
    DragVoices(c.dy);
    EXPECT_EQ(plugin->numVoices, c.to) << c.from << " " << c.dy;
  }
  plugin->setParameter(kTagVoices, 9.0f);
  Idle();
  HostCalls().clear();
  DragVoices(100, kLButton | kAlt);
  EXPECT_EQ(plugin->numVoices, 5);
  EXPECT_TRUE(HostCalls().empty());  // no edit gesture
  // The right button does not drag it.
  DragVoices(100, kRButton);
  EXPECT_EQ(plugin->numVoices, 5);
}

// While the host renders, a new voice count waits for the next block; the display keeps
// showing the count that was set rather than the old one.
TEST_F(VoiceDisplay, ShowsTheCountSetWhileAudioRuns) {
  plugin->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
  plugin->setParameter(kTagVoices, 5.0f);
  Idle();
  DragVoices(26);
  Idle();
  EXPECT_FLOAT_EQ(editor->GetControl(kTagVoices)->getValue(), 10.0f);
  EXPECT_EQ(plugin->numVoices, 5);  // not applied before the next block
  // A count the plug-in refuses leaves the display as it was.
  plugin->setParameter(kTagVoices, std::nanf(""));
  Idle();
  EXPECT_FLOAT_EQ(editor->GetControl(kTagVoices)->getValue(), 10.0f);
  plugin->dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
}

}  // namespace
}  // namespace z8edtest
