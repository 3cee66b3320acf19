// The enlarged panel's wheels and on-screen keyboard: making the two wheels and the 96 key
// views at their places.
#include "editor/controls_key.h"
#include "editor/controls_knob.h"
#include "editor/z8editor.h"
#include "gui/cbitmap.h"
#include "plugin/z8.h"

void Z8Editor::KeyRect(CRect& r, uint16_t pitchClass, uint16_t octave, bool upper,
                       CBitmap* bitmap) {
  const int32_t index = KeyPositionIndex(pitchClass, upper);
  if (index < 0) {
    r(0, 0, 0, 0);
    return;
  }
  const Z8KeyPosition& p = kKeyPositions[index];
  const int32_t left = p.x + kKeyOctaveWidth * octave - 3 * kKeyOctaveWidth;
  const int32_t w = bitmap ? bitmap->getWidth() : 0;
  const int32_t h = bitmap ? bitmap->getHeight() / 2 : 0;
  r(left, p.y, left + w, p.y + h);
}

bool Z8Editor::CreateWheels() {
  CBitmap* strip = StripBitmap(kBmpWheel);
  if (!frame || frame->getHeight() < kPanelHeightLarge || !plugin) return false;
  if (!strip || !strip->getHandle()) return false;
  struct Wheel {
    int32_t tag, midiNumber, springBack;
  };
  const Wheel wheels[2] = {{kTagPitchWheel, 128, 1}, {kTagModWheel, 1, 0}};
  for (const Wheel& w : wheels) {
    const Z8LayoutEntry* e = LayoutForTag(w.tag);
    if (!e) return false;
    auto* fader = new Z8Fader(CRect(e->x, e->y, e->x + e->width, e->y + e->height), this, w.tag,
                              kWheelFrames, strip);
    Place(w.tag, fader);
    fader->setValue(plugin->getParameter(w.tag));
    fader->springBack = w.springBack;
    fader->setMidiNumber(w.midiNumber);
    fader->travel = 150;
    frame->addView(fader);
  }
  return true;
}

bool Z8Editor::CreateKeyboard() {
  if (!frame || frame->getHeight() < kPanelHeightLarge) return false;
  for (Z8Key*& k : keysByNote) k = nullptr;
  int32_t n = 0;
  auto makeKey = [this, &n](const CRect& r, int32_t tag, int32_t note, CBitmap* bitmap) {
    const int32_t imageHeight = bitmap ? bitmap->getHeight() / 2 : 0;
    auto* key = new Z8Key(r, this, tag, imageHeight, bitmap, CPoint(0, 0));
    key->setMidiNumber(note);
    key->setValue(0.0f);
    frame->addView(key);
    keyControls[n++] = key;
    return key;
  };
  for (int32_t note = kLowestKey; note < kHighestKey; ++note) {
    const uint16_t pc = static_cast<uint16_t>(note % 12);
    const uint16_t octave = static_cast<uint16_t>(note / 12);
    CBitmap* upperBitmap = StripBitmap(kKeyUpperBitmap[pc]);
    CRect r;
    KeyRect(r, pc, octave, true, upperBitmap);
    Z8Key* upper = makeKey(r, kTagKeyUpper + note, note, upperBitmap);
    keysByNote[note - kLowestKey] = upper;
    if (!IsBlackKey(pc)) {
      CBitmap* lowerBitmap = StripBitmap(kKeyLowerBitmap[pc]);
      KeyRect(r, pc, octave, false, lowerBitmap);
      Z8Key* lower = makeKey(r, kTagKeyLower + note, note, lowerBitmap);
      lower->setPartner(upper);
      upper->setPartner(lower);
    }
  }
  CBitmap* top = StripBitmap(kTopKeyBitmap);
  const int32_t topW = top ? top->getWidth() : 0;
  const int32_t topH = top ? top->getHeight() / 2 : 0;
  const CRect r(kTopKeyPosition.x, kTopKeyPosition.y, kTopKeyPosition.x + topW,
                kTopKeyPosition.y + topH);
  keysByNote[kHighestKey - kLowestKey] = makeKey(r, kTagKeyUpper + kHighestKey, kHighestKey, top);
  return true;
}
