// The vertical drag, its pointer shape and the stored-value lookup of the panel's value controls.
#include "editor/controls_drag.h"

#include <cmath>

#include "editor/z8editor.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/cview.h"
#include "plugin/z8.h"
#include "synth/shared_value.h"

bool StoredProgramValue(CControlListener* listener, int32_t tag, float& value) {
  if (tag < 0 || tag >= kNumStoredParams) return false;
  Z8* z = Z8PluginOf(listener);
  if (!z) return false;
  Z8Program* record = nullptr;
  z->GetCurrentProgram(&record);
  if (!record || !record->values) return false;
  value = LoadShared(record->values[tag]);
  return true;
}

void RevertToStoredValue(CControl& control) {
  float stored;
  if (StoredProgramValue(control.getListener(), control.getTag(), stored))
    control.setDefaultValue(stored);
  control.setValue(control.getDefaultValue());
}

void SetDragCursor(CView& view, CCursorType cursor) {
  if (CFrame* f = view.getFrame()) f->setCursor(cursor);
}

void RunVerticalDrag(CControl& control, CDrawContext* context, const CPoint& where, float rate,
                     float lo, float hi, int32_t holdMask) {
  if (!context) return;
  const float start = control.getValue();
  const int32_t pressY = where.y;
  CPoint pointer = where;
  int32_t buttons;
  do {
    SetDragCursor(control, kCursorVSize);
    buttons = context->getMouseButtons();
    float v = start + static_cast<float>(pressY - pointer.y) * rate;
    if (std::isnan(v) || v < lo) v = lo;  // a value that was not a number starts again at lo
    if (v > hi) v = hi;
    control.setValue(v);
    if (control.isDirty()) control.notifyListener(context);
    context->getMouseLocation(pointer);
    control.doIdleStuff();
  } while (buttons & holdMask);
  SetDragCursor(control, kCursorDefault);
}
