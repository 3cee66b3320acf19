// The on-screen key views: showing a note, and playing one with the mouse.
#include "editor/controls_key.h"

#include "editor/z8editor.h"
#include "gui/cdrawcontext.h"
#include "plugin/z8.h"

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr int32_t kVelocityTop = 221;  // velocity 25 at the keys' top edge (y 246)
constexpr int32_t kKeysTop = 246;

}  // namespace

Z8Key::Z8Key(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
             CBitmap* bitmap, const CPoint& offset)
    : CKickButton(size, listener, tag, heightOfOneImage, bitmap, offset) {
  setDefaultValue(0.0f);
}

Z8Key::~Z8Key() = default;

void Z8Key::setPressed(bool on) {
  const float v = on ? 1.0f : 0.0f;
  setValue(v);
  if (partner) partner->setValue(v);
}

void Z8Key::mouse(CDrawContext* context, CPoint& where) {
  if (!context) return;
  setValue(1.0f);
  redraw();
  int32_t velocity = where.y - kVelocityTop;
  if (!partner) {
    // Black keys and the top key are shorter or taller than a white key's upper part.
    const int32_t below = where.y - kKeysTop;
    velocity += below >= 0 ? below / 2 : (below - 1) / 2;
  }
  if (velocity > 127) velocity = 127;
  if (velocity < 1) velocity = 1;  // velocity 0 would be a note-off
  const int32_t note = getMidiNumber();
  Z8* z = Z8PluginOf(listener);
  if (z) {
    z->PostUiMidi(kNoteOn, note, velocity);
    z->SendMidiOut(kNoteOn, note, velocity);
  }
  if (partner) {
    partner->setValue(1.0f);
    partner->redraw();
  }
  int32_t buttons;
  do {
    buttons = context->getMouseButtons();
    doIdleStuff();
  } while (buttons & kLButton);
  if (partner) {
    partner->setValue(0.0f);
    partner->redraw();
  }
  setValue(0.0f);
  redraw();
  if (z) {
    z->PostUiMidi(kNoteOn, note, 0);
    z->SendMidiOut(kNoteOn, note, 0);
  }
}
