// The program section from the panel's side: the record, bank and group buttons, the eight
// number buttons, the program display's drags, the preset menu and the name field. Each turns
// into a program selection on the plug-in and leaves the buttons showing the mode it ends in.
#include <cmath>

#include "editor/controls_digits.h"
#include "editor/z8editor.h"
#include "gui/cframe.h"
#include "gui/cparamdisplay.h"
#include "plugin/z8.h"

namespace {

// A program digit (bank, group or number) as the plug-in holds it, within 0..7.
int32_t Digit(int32_t d) {
  return d < 0 ? 0 : (d > 7 ? 7 : d);
}

bool IsOn(CControl* c) {
  return c && c->getValue() != 0.0f;
}

}  // namespace

void Z8Editor::SetButton(int32_t tag, float value, CDrawContext* context) {
  CControl* c = GetControl(tag);
  if (!c) return;
  c->setValue(value);
  // Without a context the next idle pass draws it.
  if (context) c->update(context);
}

void Z8Editor::ClearNumberButtonsNow() {
  for (int32_t d = 0; d < 8; ++d) {
    if (CControl* c = controls[kTagNumber0 + d]) c->setValue(0.0f);
  }
  postUpdate();
}

void Z8Editor::WaitDrawing(uint32_t milliseconds) {
  wait(milliseconds);
}

void Z8Editor::RecordChanged(CDrawContext* context) {
  ClearNumberButtonsNow();
  if (IsOn(controls[kTagRecord])) {
    plugin->SetUiFlags(kUiRecordMode);
    plugin->recordBank = plugin->selBank.load();
    plugin->recordGroup = plugin->selGroup.load();
  } else {
    plugin->ClearUiFlagBits(kUiRecordMode);
  }
  SetButton(kTagBank, 0.0f, context);
  plugin->ClearUiFlagBits(kUiBankMode);
  SetButton(kTagGroup, 0.0f, context);
  plugin->ClearUiFlagBits(kUiGroupMode);
  SetButton(kTagNumber0 + Digit(plugin->selNumber), 1.0f, context);
}

// The bank and the group button work alike with their roles swapped.
void Z8Editor::ModeChanged(CDrawContext* context, bool bankButton) {
  const int32_t ownTag = bankButton ? kTagBank : kTagGroup;
  const int32_t otherTag = bankButton ? kTagGroup : kTagBank;
  const uint32_t ownMode = bankButton ? kUiBankMode : kUiGroupMode;
  const uint32_t otherMode = bankButton ? kUiGroupMode : kUiBankMode;
  ClearNumberButtonsNow();
  if (IsOn(controls[otherTag])) {
    controls[otherTag]->setValue(0.0f);
    plugin->ClearUiFlagBits(otherMode);
  }
  if (IsOn(controls[ownTag])) {
    const int32_t digit = bankButton ? plugin->selBank : plugin->selGroup;
    SetButton(kTagNumber0 + Digit(digit), 1.0f, context);
    plugin->SetUiFlags(ownMode);
  } else {
    SetButton(kTagNumber0 + Digit(plugin->selNumber), 1.0f, context);
    plugin->ClearUiFlagBits(ownMode);
  }
}

void Z8Editor::NumberPressed(CDrawContext* context, int32_t digit) {
  ClearNumberButtonsNow();
  SetButton(kTagNumber0 + digit, 1.0f, context);
  if (IsOn(controls[kTagBank])) {
    // Choosing a bank leads straight on to choosing a group.
    plugin->SelectProgramDigit(digit);
    WaitDrawing(200);
    SetButton(kTagBank, 0.0f, context);
    plugin->ClearUiFlagBits(kUiBankMode);
    ClearNumberButtonsNow();
    SetButton(kTagNumber0 + Digit(plugin->selGroup), 1.0f, context);
    if (CControl* group = controls[kTagGroup]) group->setValue(1.0f);
    plugin->SetUiFlags(kUiGroupMode);
  } else if (IsOn(controls[kTagGroup])) {
    plugin->SelectProgramDigit(digit);
    WaitDrawing(200);
    SetButton(kTagGroup, 0.0f, context);
    plugin->ClearUiFlagBits(kUiGroupMode);
    ClearNumberButtonsNow();
    SetButton(kTagNumber0 + Digit(plugin->selNumber), 1.0f, context);
  } else {
    // Selects the program, or stores the edit buffer there while recording.
    plugin->SelectProgramDigit(digit);
    ClearNumberButtonsNow();
    SetButton(kTagNumber0 + Digit(plugin->selNumber), 1.0f, context);
    SetButton(kTagRecord, 0.0f, context);
  }
}

void Z8Editor::ProgramDisplayMoved(CDrawContext* context, float which) {
  ClearNumberButtonsNow();
  if (auto* display = static_cast<Z8DigitProg*>(controls[kTagProgram])) {
    plugin->selBank = Digit(display->digitValue[0]);
    plugin->selGroup = Digit(display->digitValue[1]);
    plugin->selNumber = Digit(display->digitValue[2]);
  }
  if (which == 100.0f) {
    plugin->SetUiFlags(kUiBankMode);
    SetButton(kTagBank, 1.0f, context);
    SetButton(kTagNumber0 + Digit(plugin->selBank), 1.0f, context);
    plugin->SelectProgramDigit(plugin->selBank);
  } else if (which == 10.0f) {
    // With bank mode still on, the plug-in would take the group digit as the bank.
    plugin->ClearUiFlagBits(kUiBankMode);
    SetButton(kTagBank, 0.0f, context);
    plugin->SetUiFlags(kUiGroupMode);
    SetButton(kTagGroup, 1.0f, context);
    SetButton(kTagNumber0 + Digit(plugin->selGroup), 1.0f, context);
    plugin->SelectProgramDigit(plugin->selGroup);
  } else if (which == 1.0f) {
    if (IsOn(controls[kTagRecord])) return;
    plugin->ClearUiFlagBits(kUiBankMode | kUiGroupMode);
    SetButton(kTagNumber0 + Digit(plugin->selNumber), 1.0f, context);
    plugin->SelectProgramDigit(plugin->selNumber);
  } else {
    // The drag ended.
    WaitDrawing(100);
    plugin->ClearUiFlagBits(kUiBankMode);
    SetButton(kTagBank, 0.0f, context);
    plugin->ClearUiFlagBits(kUiGroupMode);
    SetButton(kTagGroup, 0.0f, context);
    SetButton(kTagNumber0 + Digit(plugin->selNumber), 1.0f, context);
  }
}

void Z8Editor::PresetChosen(float index) {
  if (CControl* bank = controls[kTagBank]) bank->setValue(0.0f);
  if (CControl* group = controls[kTagGroup]) group->setValue(0.0f);
  plugin->ClearUiFlagBits(kUiBankMode | kUiGroupMode);
  // The menu lists the 64 programs of the selected bank.
  if (index >= 0.0f && index < 64.0f) {
    plugin->setProgram(Digit(plugin->selBank) * 64 + static_cast<int32_t>(index));
    plugin->SendProgramChange(plugin->getProgram());
  }
  // Number mode shows the selected number, also when the program did not change.
  RefreshProgramSection();
}

void Z8Editor::NameEdited(CControl* control) {
  auto* field = dynamic_cast<CTextEdit*>(control);
  if (!field) return;
  char text[CTextEdit::kMaxLength + 1] = {};
  field->getText(text);
  plugin->setProgramName(text);
  plugin->updateDisplay();
  if (frame) frame->focusOuterWindow();
}
