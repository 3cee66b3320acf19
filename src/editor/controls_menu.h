// The preset menu: a pop-up of the 64 program names of the selected bank, rebuilt from the
// plug-in each time it opens, with the current program marked.
#pragma once

#include "gui/coptionmenu.h"

class Z8PresetMenu : public COptionMenu {
 public:
  Z8PresetMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
               int32_t style);
  ~Z8PresetMenu() override;

  void takeFocus(CDrawContext* context = nullptr) override;
  // Replaces the entries with the names of the selected bank and marks the current program.
  void rebuild();
};
