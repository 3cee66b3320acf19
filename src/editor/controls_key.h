// A key of the on-screen keyboard, or one of the two parts of a white key. Its MIDI number is
// the key's note; the two parts of a white key are partners and always show the same state.
#pragma once

#include "editor/controls_midi.h"
#include "gui/cbuttons.h"

class Z8Key : public CKickButton, public VeVMidiControl {
 public:
  Z8Key(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
        CBitmap* bitmap, const CPoint& offset = CPoint(0, 0));
  ~Z8Key() override;

  void setPartner(Z8Key* other) { partner = other; }
  Z8Key* getPartner() const { return partner; }
  // Shows the key (and its partner) pressed or released; drawn by the next idle pass.
  void setPressed(bool on);
  // Plays the key's note while a button holds it: the note goes to the plug-in's voices
  // through its user-interface queue and out as MIDI, louder the further down it is pressed.
  void mouse(CDrawContext* context, CPoint& where) override;

 protected:
  Z8Key* partner = nullptr;
};
