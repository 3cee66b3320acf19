// Traffic from the panel to the plug-in: parameter controls send their value (as automation
// when that is on, echoed as MIDI when that is on), the other controls reach their handlers,
// and the computer-keyboard shortcuts.
#include "editor/controls_midi.h"
#include "editor/z8editor.h"
#include "plugin/z8.h"

namespace {

int32_t MidiData(float value) {
  // The value as a 7-bit number, truncated; a value outside 0..1 is limited first.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 127;
  return static_cast<int32_t>(value * 127.0f);
}

}  // namespace

void Z8Editor::SendValue(int32_t tag, float value) {
  if (!plugin) return;
  if (plugin->HasUiFlags(kUiAutomate)) {
    plugin->setParameterAutomated(tag, value);
  } else {
    plugin->setParameter(tag, value);
  }
}

void Z8Editor::valueChanged(CDrawContext* context, CControl* control) {
  if (!control || !plugin) return;
  const int32_t tag = control->getTag();
  if (tag == kTagAbout) {
    CloseAbout();
    if (savedHeight < kPanelHeightLarge) Shrink();
    if (frame) frame->draw(static_cast<CView*>(nullptr));
    return;
  }
  const float value = control->getValue();
  if (tag >= 0 && tag <= kTagPitchWheel) {
    SendValue(tag, value);
    if (plugin->HasUiFlags(kUiMidiEcho)) {
      if (tag == kTagPitchWheel) {
        plugin->SendMidiOut(0xE0, 0, MidiData(value));
      } else if (auto* midi = dynamic_cast<VeVMidiControl*>(control)) {
        plugin->SendMidiOut(0xB0, midi->getMidiNumber(), MidiData(value));
      }
    }
  } else {
    switch (tag) {
      case kTagRefTone:
      case kTagVoices:
        plugin->setParameter(tag, value);
        break;
      case kTagLoad:
        control->redraw();
        plugin->LoadProgramsWithDialog();
        control->setValue(0.0f);
        break;
      case kTagSave:
        plugin->SaveProgramsWithDialog();
        control->setValue(0.0f);
        break;
      case kTagRecord:
        RecordChanged(context);
        break;
      case kTagBank:
      case kTagGroup:
        ModeChanged(context, tag == kTagBank);
        break;
      case kTagName:
        NameEdited(control);
        break;
      case kTagProgram:
        ProgramDisplayMoved(context, value);
        break;
      case kTagPresetMenu:
        PresetChosen(value);
        break;
      default:
        if (tag >= kTagNumber0 && tag < kTagNumber0 + 8) NumberPressed(context, tag - kTagNumber0);
        break;
    }
  }
  if (context) control->update(context);
}

void Z8Editor::SendAllControllers() {
  if (plugin) plugin->SendAllControllers();
}

int32_t Z8Editor::onKeyUp(VstKeyCode&) {
  return -1;
}

int32_t Z8Editor::onKeyDown(VstKeyCode& key) {
  if (!plugin) return -1;
  const int32_t program = plugin->getProgram();
  if (key.modifier == 0) {
    switch (key.virt) {
      case VKEY_DOWN:
        plugin->setProgram(program + 1);
        break;
      case VKEY_UP:
        plugin->setProgram(program - 1);
        break;
      case VKEY_RIGHT:
        plugin->setProgram(program + 8);
        break;
      case VKEY_LEFT:
        plugin->setProgram(program - 8);
        break;
      default:
        break;
    }
    return 1;
  }
  if (key.modifier != MODIFIER_SHIFT) return -1;
  if (key.virt == VKEY_RIGHT) {
    plugin->setProgram(program + 64);
    return 1;
  }
  if (key.virt == VKEY_LEFT) {
    plugin->setProgram(program - 64);
    return 1;
  }
  if (key.virt == VKEY_SPACE || key.character == ' ') {
    const int32_t t = typedProgram;
    typedProgram = 0;
    const int32_t base = plugin->selBank * 64;
    if (t >= 1 && t <= 8) {
      plugin->setProgram(base + plugin->selGroup * 8 + (t - 1));
    } else if (t >= 9 && t <= 72) {
      plugin->setProgram(base + (t - 9));
    } else if (t >= 73 && t <= 584) {
      plugin->setProgram(t - 73);
    }
    return 1;
  }
  auto toggle = [this](int32_t index) {
    const float v = static_cast<int32_t>(plugin->getParameter(index)) == 0 ? 1.0f : 0.0f;
    plugin->setParameter(index, v);
  };
  const int32_t c = key.character;
  if (c >= '1' && c <= '8') {
    // Past three digits the number selects nothing; it stops growing so it cannot overflow.
    if (typedProgram <= 584) typedProgram = typedProgram * 8 + (c - '0');
    return 1;
  }
  switch (c) {
    case 'a':
      toggle(54);
      return 1;
    case 'd':
      toggle(59);
      return 1;
    case 'f':
      toggle(30);
      return 1;
    case 's':
      toggle(60);
      return 1;
    case 'c':
      if (CControl* menu = controls[kTagPresetMenu]) menu->takeFocus();
      return 1;
    case 'v':
      if (!Shrink()) Enlarge();
      return 1;
    default:
      return -1;
  }
}
