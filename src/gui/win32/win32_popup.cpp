// The Windows pop-up menu: TrackPopupMenu with the entries, the checked one marked, laid out in
// columns when the menu would be taller than the screen.
#include <windows.h>

#include <algorithm>

#include "gui/win32/win32_window.h"

namespace {

// Menus take "&" as the mark of a shortcut letter; the entries show it as it is.
std::string MenuText(const std::string& entry) {
  std::string text;
  for (char c : entry) {
    if (c == '&') text += '&';
    text += c;
  }
  return text;
}

}  // namespace

int32_t RunWin32Popup(HWND owner, const std::vector<std::string>& entries, int32_t checked,
                      const CRect& under) {
  if (!owner || entries.empty()) return -1;
  HMENU menu = CreatePopupMenu();
  if (!menu) return -1;
  const int32_t rowHeight = std::max(1, GetSystemMetrics(SM_CYMENUSIZE));
  const int32_t rows = std::max(1, (GetSystemMetrics(SM_CYSCREEN) - 8) / rowHeight);
  for (size_t i = 0; i < entries.size(); ++i) {
    UINT flags = entries[i] == "-" ? MF_SEPARATOR : MF_STRING;
    if (static_cast<int32_t>(i) == checked) flags |= MF_CHECKED;
    if (i > 0 && i % rows == 0) flags |= MF_MENUBARBREAK;
    const std::string text = MenuText(entries[i]);
    AppendMenuA(menu, flags, i + 1, entries[i] == "-" ? nullptr : text.c_str());
  }
  POINT at = {under.left, under.bottom};
  ClientToScreen(owner, &at);
  // The menu closes when its owner's thread loses the foreground, so the owner must have it.
  SetForegroundWindow(GetAncestor(owner, GA_ROOT));
  const int chosen = static_cast<int>(TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x,
      at.y, 0, owner, nullptr));
  DestroyMenu(menu);
  return chosen > 0 && chosen <= static_cast<int>(entries.size()) ? chosen - 1 : -1;
}
