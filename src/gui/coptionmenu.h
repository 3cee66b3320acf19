// A pop-up menu display: a list of entry texts ("-" is a separator) and a current entry. A
// click (left or right button) or takeFocus opens the menu below the display; a choice becomes
// the value (the entry's position) and reaches the listener. Styles: kNoDrawStyle draws
// nothing, kCheckStyle marks the current entry in the open menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/cparamdisplay.h"

class COptionMenu : public CParamDisplay {
 public:
  static constexpr int32_t kMaxEntries = 1024;
  static constexpr size_t kMaxEntryLength = 255;

  COptionMenu(const CRect& size, CControlListener* listener, int32_t tag,
              CBitmap* background = nullptr, CBitmap* bgWhenClick = nullptr, int32_t style = 0);
  ~COptionMenu() override;

  // Inserts at position index (appends when index is -1 or past the end); false when full.
  bool addEntry(const char* text, int32_t index = -1);
  // Removes the entry at position index; false when there is none.
  bool removeEntry(int32_t index);
  void removeAllEntry();
  int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
  // Copies entry index into text (kMaxEntryLength + 1 bytes); false when there is none.
  bool getEntry(int32_t index, char* text) const;
  // The current entry by position (countSeparator) or by number among the non-separators;
  // false, and no change, when there is no such entry.
  bool setCurrent(int32_t index, bool countSeparator = true);
  int32_t getCurrent() const { return current; }

  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where) override;
  // Opens the menu and waits for the choice.
  void takeFocus(CDrawContext* context = nullptr) override;
  void looseFocus(CDrawContext* context = nullptr) override;

 protected:
  std::string displayText() const override;

  std::vector<std::string> entries;
  int32_t current = -1;
  CBitmap* bgWhenClick;
};
