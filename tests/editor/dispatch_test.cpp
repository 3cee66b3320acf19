// From the panel to the plug-in: parameter values (plain or automated, echoed as MIDI), the
// program section's buttons and modes, the name field, the preset menu and the computer-keyboard
// shortcuts.
#include <cstring>
#include <string>

#include "editor_fixture.h"
#include "gui/cparamdisplay.h"

namespace z8edtest {
namespace {

class Dispatch : public EditorTest {
 protected:
  void Report(int32_t tag, float value) {
    CControl* c = editor->GetControl(tag);
    ASSERT_NE(c, nullptr) << tag;
    c->setValue(value);
    CDrawContext context(Frame());
    editor->valueChanged(&context, c);
  }
  int32_t Key(int32_t character, uint8_t virt = 0, uint8_t modifier = MODIFIER_SHIFT) {
    VstKeyCode k{character, virt, modifier};
    return editor->onKeyDown(k);
  }
  void Select(int32_t program) {
    plugin->setProgram(program);
    Idle();
  }
  int32_t LitNumber() {
    int32_t lit = -1, count = 0;
    for (int32_t d = 0; d < 8; ++d) {
      if (editor->GetControl(kTagNumber0 + d)->getValue() != 0.0f) {
        lit = d;
        ++count;
      }
    }
    return count == 1 ? lit : -1 - count;
  }
  bool Lit(int32_t tag) { return editor->GetControl(tag)->getValue() != 0.0f; }
};

TEST_F(Dispatch, ParameterValuesAutomationAndMidiEcho) {
  ASSERT_TRUE(Open(true));
  struct Case {
    bool automate, echo;
  } cases[] = {{false, true}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    plugin->ClearUiFlagBits(kUiAutomate | kUiMidiEcho);
    plugin->SetUiFlags((c.automate ? kUiAutomate : 0) | (c.echo ? kUiMidiEcho : 0));
    HostCalls().clear();
    MidiOut();
    Report(kTagVoices, 7.0f);
    Report(10, 0.5f);
    Report(kTagPitchWheel, 1.0f);
    Report(kTagRefTone, 1.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(10), 0.5f);
    EXPECT_FLOAT_EQ(plugin->getParameter(kTagPitchWheel), 1.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(kTagRefTone), 1.0f);
    // Reference tone and voice count never go to the host as automation.
    ASSERT_EQ(CountCalls(audioMasterAutomate), c.automate ? 2 : 0);
    if (c.automate) {
      EXPECT_EQ(HostCalls()[0].index, 10);
      EXPECT_EQ(HostCalls()[1].index, kTagPitchWheel);
    }
    const auto out = MidiOut();
    if (!c.echo) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    // Knob: its controller function and 0.5 x 127 truncated; the pitch wheel as pitch bend.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].status, 0xB0);
    EXPECT_EQ(out[0].data1, kEditorControllerFunction[10]);
    EXPECT_EQ(out[0].data2, 63);
    EXPECT_EQ(out[1].status, 0xE0);
    EXPECT_EQ(out[1].data1, 0);
    EXPECT_EQ(out[1].data2, 127);
  }
}

TEST_F(Dispatch, BankThenNumberLeadsToGroupThenToNumberMode) {
  ASSERT_TRUE(Open(false));
  Select(0);
  Press(kTagBank, kLButton, {});
  EXPECT_TRUE(plugin->HasUiFlags(kUiBankMode));
  EXPECT_EQ(LitNumber(), 0);  // the bank
  const uint32_t before = VirtualTicks::Now();
  Press(kTagNumber0 + 3, kLButton, {});
  EXPECT_GT(VirtualTicks::Now() - before, 200u);
  EXPECT_EQ(plugin->selBank, 3);
  EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode));
  EXPECT_TRUE(plugin->HasUiFlags(kUiGroupMode));
  EXPECT_TRUE(Lit(kTagGroup));
  EXPECT_FALSE(Lit(kTagBank));
  EXPECT_EQ(LitNumber(), plugin->selGroup);

  MidiOut();
  Press(kTagNumber0 + 5, kLButton, {});
  EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode | kUiGroupMode));
  EXPECT_FALSE(Lit(kTagGroup));
  EXPECT_EQ(plugin->getProgram(), 3 * 64 + 5 * 8);
  EXPECT_EQ(LitNumber(), 0);
  Idle();
  EXPECT_EQ(LitNumber(), 0);

  // In number mode a number selects the program and tells MIDI.
  Press(kTagNumber0 + 6, kLButton, {});
  EXPECT_EQ(plugin->getProgram(), 3 * 64 + 5 * 8 + 6);
  EXPECT_EQ(LitNumber(), 6);
  const auto out = MidiOut();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back().status, 0xC0);
  EXPECT_EQ(out.back().data1, (3 * 64 + 5 * 8 + 6) % 128);

  // Group on, then group off again: back to number mode with the number lit.
  Press(kTagGroup, kLButton, {});
  EXPECT_EQ(LitNumber(), 5);
  Press(kTagBank, kLButton, {});  // bank takes over from group
  EXPECT_FALSE(plugin->HasUiFlags(kUiGroupMode));
  EXPECT_FALSE(Lit(kTagGroup));
  EXPECT_EQ(LitNumber(), 3);
  Press(kTagBank, kLButton, {});
  EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode));
  EXPECT_EQ(LitNumber(), 6);
}

TEST_F(Dispatch, RecordStoresTheEditBufferUnderTheNumber) {
  ASSERT_TRUE(Open(false));
  Select(64 + 8 * 2);
  plugin->setParameter(14, 0.123f);
  Press(kTagRecord, kLButton, {});
  EXPECT_TRUE(plugin->HasUiFlags(kUiRecordMode));
  EXPECT_TRUE(Lit(kTagRecord));
  EXPECT_EQ(LitNumber(), 0);
  Press(kTagNumber0 + 4, kLButton, {});
  EXPECT_FALSE(plugin->HasUiFlags(kUiRecordMode));
  EXPECT_FALSE(Lit(kTagRecord));
  EXPECT_EQ(plugin->getProgram(), 64 + 8 * 2 + 4);
  EXPECT_FLOAT_EQ(plugin->programs[64 + 8 * 2 + 4].values[14], 0.123f);
  EXPECT_EQ(LitNumber(), 4);
  // Record on and off again: nothing stored, number mode.
  Press(kTagRecord, kLButton, {});
  Press(kTagRecord, kLButton, {});
  EXPECT_FALSE(plugin->HasUiFlags(kUiRecordMode));
  EXPECT_EQ(LitNumber(), 4);
}

TEST_F(Dispatch, LoadAndSaveButtonsComeBackUp) {
  ASSERT_TRUE(Open(false));
  for (int32_t tag : {kTagLoad, kTagSave}) {
    Press(tag, kLButton, {});  // the dialog is cancelled without a display
    EXPECT_FLOAT_EQ(editor->GetControl(tag)->getValue(), 0.0f) << tag;
  }
}

TEST_F(Dispatch, NameFieldRenamesTheProgram) {
  ASSERT_TRUE(Open(false));
  auto* field = static_cast<CTextEdit*>(editor->GetControl(kTagName));
  Press(kTagName, kLButton, {});
  ASSERT_TRUE(field->isEditing());
  const std::string typed = "A name longer than twenty-two";
  for (int32_t i = 0; i < 40; ++i) Window().pressKey(*Frame(), VKEY_BACK);
  Window().typeText(*Frame(), typed);
  char name[64] = {};
  plugin->getProgramName(name);
  EXPECT_EQ(std::string(name), typed.substr(0, 22));
  EXPECT_GE(Window().outerFocusCalls(), 1);
  Idle();
  EXPECT_EQ(field->text(), typed.substr(0, 22));
}

TEST_F(Dispatch, PresetMenuListsTheSelectedBankAndSelects) {
  ASSERT_TRUE(Open(false));
  Select(2 * 64 + 9);
  char renamed[] = "Renamed";
  std::strcpy(plugin->programs[2 * 64 + 20].name, renamed);
  plugin->SetUiFlags(kUiBankMode);
  Window().queuePopupAnswer(20);
  MidiOut();
  EXPECT_EQ(Key('c'), 1);
  ASSERT_EQ(Window().popups().size(), 1u);
  const auto& menu = Window().popups()[0];
  ASSERT_EQ(menu.entries.size(), 64u);
  EXPECT_EQ(menu.entries[20], "Renamed");
  EXPECT_EQ(menu.checked, 9);
  EXPECT_EQ(plugin->getProgram(), 2 * 64 + 20);
  EXPECT_FALSE(plugin->HasUiFlags(kUiBankMode | kUiGroupMode));
  EXPECT_FALSE(Lit(kTagBank));
  const auto out = MidiOut();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back().status, 0xC0);
  EXPECT_EQ(out.back().data1, 2 * 64 + 20 - 128);
  Idle();
  EXPECT_EQ(LitNumber(), 4);

  // Another bank selected than the current program's: its names, no check mark.
  plugin->selBank = 5;
  Window().queuePopupAnswer(-1);
  Key('c');
  ASSERT_EQ(Window().popups().size(), 2u);
  EXPECT_EQ(Window().popups()[1].entries[0],
            std::string(plugin->programs[5 * 64].name).substr(0, 22));
  EXPECT_EQ(Window().popups()[1].checked, -1);
  EXPECT_EQ(plugin->getProgram(), 2 * 64 + 20);
}

TEST_F(Dispatch, ArrowKeysStepThroughThePrograms) {
  ASSERT_TRUE(Open(false));
  struct Case {
    int32_t from;
    uint8_t virt, modifier;
    int32_t to;
  } cases[] = {
      {10, VKEY_DOWN, 0, 11},
      {10, VKEY_UP, 0, 9},
      {10, VKEY_RIGHT, 0, 18},
      {10, VKEY_LEFT, 0, 2},
      {0, VKEY_UP, 0, 0},
      {100, VKEY_RIGHT, MODIFIER_SHIFT, 164},
      {500, VKEY_RIGHT, MODIFIER_SHIFT, 511},
      {100, VKEY_LEFT, MODIFIER_SHIFT, 36},
  };
  for (const Case& c : cases) {
    Select(c.from);
    EXPECT_EQ(Key(0, c.virt, c.modifier), 1);
    EXPECT_EQ(plugin->getProgram(), c.to) << c.from << " " << int(c.virt);
  }
  Select(10);
  EXPECT_EQ(Key('x', 0, 0), 1);   // any other key without modifier is used
  EXPECT_EQ(Key('x'), -1);        // with Shift it is not
  EXPECT_EQ(Key('1', 0, 2), -1);  // nor with another modifier
  EXPECT_EQ(plugin->getProgram(), 10);
  VstKeyCode up{0, VKEY_UP, 0};
  EXPECT_EQ(editor->onKeyUp(up), -1);
}

TEST_F(Dispatch, TypedProgramNumbers) {
  ASSERT_TRUE(Open(false));
  const int32_t start = 2 * 64 + 3 * 8 + 4;
  struct Case {
    const char* digits;
    int32_t program;
  } cases[] = {
      {"1", 2 * 64 + 3 * 8},  // a number in the current group
      {"8", 2 * 64 + 3 * 8 + 7},
      {"12", 2 * 64 + 1},  // group and number in the current bank
      {"88", 2 * 64 + 63},
      {"111", 0},  // bank, group and number
      {"888", 511},
      {"8888", start},  // four digits select nothing
      {"", start},
  };
  for (const Case& c : cases) {
    Select(start);
    for (const char* p = c.digits; *p; ++p) EXPECT_EQ(Key(*p), 1);
    EXPECT_EQ(Key(' ', VKEY_SPACE), 1);
    EXPECT_EQ(plugin->getProgram(), c.program) << c.digits;
  }
  // The number starts again after each commit.
  Select(start);
  Key('2');
  Key(' ', VKEY_SPACE);
  EXPECT_EQ(plugin->getProgram(), 2 * 64 + 3 * 8 + 1);
}

TEST_F(Dispatch, ShiftLettersToggleSwitches) {
  ASSERT_TRUE(Open(false));
  struct Case {
    char key;
    int32_t index;
  } cases[] = {{'a', 54}, {'d', 59}, {'f', 30}, {'s', 60}};
  for (const Case& c : cases) {
    plugin->setParameter(c.index, 0.0f);
    EXPECT_EQ(Key(c.key), 1);
    EXPECT_FLOAT_EQ(plugin->getParameter(c.index), 1.0f) << c.key;
    Idle();
    EXPECT_FLOAT_EQ(editor->GetControl(c.index)->getValue(), 1.0f) << c.key;
    Key(c.key);
    EXPECT_FLOAT_EQ(plugin->getParameter(c.index), 0.0f) << c.key;
  }
  EXPECT_EQ(Key('A'), -1);  // only lower case
}

TEST_F(Dispatch, ControlsByTagAndChangesWhileClosed) {
  ASSERT_TRUE(Open(false));
  EXPECT_EQ(editor->GetControl(88), nullptr);
  EXPECT_EQ(editor->GetControl(200), nullptr);
  EXPECT_EQ(editor->GetControl(-1), nullptr);
  EXPECT_NE(editor->GetControl(87), nullptr);
  editor->close();
  plugin->ClearUiFlagBits(kUiProgramEdited);
  plugin->setParameter(12, 0.6f);
  EXPECT_FALSE(plugin->HasUiFlags(kUiProgramEdited));
  EXPECT_EQ(editor->GetControl(12), nullptr);
}

}  // namespace
}  // namespace z8edtest
