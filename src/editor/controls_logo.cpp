// The logo plates with their hidden functions, and the about screen view.
#include "editor/controls_logo.h"

#include <algorithm>
#include <cstdio>

#include "editor/layout.h"
#include "editor/z8editor.h"
#include "gui/aeffguieditor.h"
#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "plugin/z8.h"

namespace {

void LeftLogoAction(Z8Editor& editor, Z8& z, int32_t buttons, int32_t modeAtPress) {
  if (buttons & kShift) {
    editor.setKnobMode(modeAtPress == kLinearMode ? kCircularMode : kLinearMode);
  } else if (buttons & kAlt) {
    z.LoadTuningFile();
  } else if (buttons & kControl) {
    for (int32_t pitchClass = 0; pitchClass < 12; ++pitchClass)
      z.SetNoteClassTuning(pitchClass, 0.0f);
  } else {
    editor.ShowAbout(true);
  }
}

void RightLogoAction(Z8Editor& editor, Z8& z, int32_t buttons) {
  if (buttons & kAlt) {
    editor.SendAllControllers();
  } else if (buttons & kShift) {
    z.uiFlags.fetch_xor(kUiAutomate);
  } else if (buttons & kControl) {
    z.uiFlags.fetch_xor(kUiSendAllOnProgram);
  } else if (!editor.Enlarge()) {
    editor.Shrink();
  }
}

}  // namespace

Z8Logo::Z8Logo(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap)
    : COnOffButton(size, listener, tag, bitmap) {}

Z8Logo::~Z8Logo() = default;

void Z8Logo::mouse(CDrawContext* context, CPoint&) {
  if (!context) return;
  const int32_t modeAtPress = AEffGUIEditor::knobMode.load();
  int32_t buttons = context->getMouseButtons();
  if (buttons & kRButton) return;
  value = 1.0f;
  redraw();
  while (buttons & kLButton) {
    doIdleStuff();
    buttons = context->getMouseButtons();
  }
  value = 0.0f;
  redraw();
  auto* editor = dynamic_cast<Z8Editor*>(listener);
  Z8* z = editor ? editor->GetPlugin() : nullptr;
  if (!z) return;
  if (tag == kTagLogoLeft) {
    LeftLogoAction(*editor, *z, buttons, modeAtPress);
  } else if (tag == kTagLogoRight) {
    RightLogoAction(*editor, *z, buttons);
  }
}

Z8About::Z8About(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap)
    : CControl(size, listener, tag, bitmap) {
  setValue(0.0f);
}

Z8About::~Z8About() = default;

void Z8About::draw(CDrawContext* context) {
  if (value == 0.0f || !background || !frame) return;
  background->draw(context, size, CPoint(0, 0));
  char text[64];
  std::snprintf(text, sizeof text, "Version: %d.%d.%d", 2, 5, 0);
  const int32_t w = size.width() - 5;
  const CRect r(size.left + std::min(w, 650), size.top + 300, size.left + std::max(w, 650),
                size.top + 315);
  context->setFont(kNormalFontSmall);
  context->setFontColor(kBlackCColor);
  context->drawString(text, r, false, kLeftText);
  setDirty(false);
}

void Z8About::mouse(CDrawContext* context, CPoint&) {
  if (!getMouseEnabled()) return;
  setValue(0.0f);
  notifyListener(context);  // the view may be gone after this
}
