// What the panel's value controls share during a press: the vertical drag that turns pointer
// movement into a value, the pointer shape during it, and the value stored in the current
// program that a Ctrl+left press reverts a control to.
#pragma once

#include <cstdint>

#include "gui/gui_types.h"

class CControl;
class CControlListener;
class CDrawContext;
class CView;

// The button state of a revert press: the left button with Ctrl, nothing else.
constexpr int32_t kRevertButtons = kLButton | kControl;

// The value of parameter tag stored in the current program of the plug-in behind the
// listener; false when there is no such plug-in, program or stored value (tags 0..65 only).
bool StoredProgramValue(CControlListener* listener, int32_t tag, float& value);

// The revert press of a knob or a wheel: the stored value (when there is one) becomes the
// control's default, and the control takes its default.
void RevertToStoredValue(CControl& control);

// Drags the control's value vertically until no button of holdMask is held: each step the value
// becomes start + (press y - pointer y) x rate, limited to lo..hi, and the listener hears of it
// while the control is dirty; one idle pass per step. The pointer shows the vertical-resize
// shape during the drag and the arrow after it. No begin-edit or end-edit here.
void RunVerticalDrag(CControl& control, CDrawContext* context, const CPoint& where, float rate,
                     float lo, float hi, int32_t holdMask);

// Sets the pointer shape over the view's frame (nothing while the view has no frame).
void SetDragCursor(CView& view, CCursorType cursor);
