// The preset menu's rebuild from the plug-in's program names.
#include "editor/controls_menu.h"

#include "editor/z8editor.h"
#include "plugin/z8.h"

Z8PresetMenu::Z8PresetMenu(const CRect& size, CControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t style)
    : COptionMenu(size, listener, tag, background, nullptr, style) {}

Z8PresetMenu::~Z8PresetMenu() = default;

void Z8PresetMenu::rebuild() {
  Z8* z = Z8PluginOf(listener);
  if (!z) return;
  const int32_t base = z->selBank * 64;
  removeAllEntry();
  for (int32_t i = 0; i < 64; ++i) {
    char name[32] = {};
    z->getProgramNameIndexed(2, base + i, name);
    // An empty name still takes its place, so that an entry's position stays its program.
    addEntry(name, i);
  }
  setCurrent(z->getProgram() - base, true);
}

void Z8PresetMenu::takeFocus(CDrawContext* context) {
  rebuild();
  COptionMenu::takeFocus(context);
}
