// The pop-up menu display; the menu itself is run by the frame's window.
#include "gui/coptionmenu.h"

#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

namespace {

bool IsSeparator(const std::string& s) {
  return s == "-";
}

}  // namespace

COptionMenu::COptionMenu(const CRect& r, CControlListener* l, int32_t t, CBitmap* bitmap,
                         CBitmap* clicked, int32_t s)
    : CParamDisplay(r, bitmap, s), bgWhenClick(clicked) {
  listener = l;
  tag = t;
  if (bgWhenClick) bgWhenClick->remember();
}

COptionMenu::~COptionMenu() {
  if (bgWhenClick) bgWhenClick->forget();
}

bool COptionMenu::addEntry(const char* text, int32_t index) {
  if (getNbEntries() >= kMaxEntries) return false;
  std::string entry(text ? text : "");
  if (entry.size() > kMaxEntryLength) entry.resize(kMaxEntryLength);
  if (index < 0 || index >= getNbEntries()) {
    entries.push_back(entry);
  } else {
    entries.insert(entries.begin() + index, entry);
    if (current >= index) ++current;
  }
  setDirty(true);
  return true;
}

bool COptionMenu::removeEntry(int32_t index) {
  if (index < 0 || index >= getNbEntries()) return false;
  entries.erase(entries.begin() + index);
  if (current == index)
    current = -1;
  else if (current > index)
    --current;
  setDirty(true);
  return true;
}

void COptionMenu::removeAllEntry() {
  entries.clear();
  current = -1;
  setDirty(true);
}

bool COptionMenu::getEntry(int32_t index, char* text) const {
  if (!text || index < 0 || index >= getNbEntries()) return false;
  const std::string& e = entries[static_cast<size_t>(index)];
  std::memcpy(text, e.c_str(), e.size() + 1);
  return true;
}

bool COptionMenu::setCurrent(int32_t index, bool countSeparator) {
  if (index < 0) return false;
  int32_t position = -1;
  if (countSeparator) {
    if (index < getNbEntries() && !IsSeparator(entries[static_cast<size_t>(index)]))
      position = index;
  } else {
    int32_t n = 0;
    for (int32_t i = 0; i < getNbEntries(); ++i) {
      if (IsSeparator(entries[static_cast<size_t>(i)])) continue;
      if (n++ == index) {
        position = i;
        break;
      }
    }
  }
  if (position < 0) return false;
  current = position;
  setDirty(true);
  return true;
}

std::string COptionMenu::displayText() const {
  if (current < 0 || current >= getNbEntries()) return std::string();
  return entries[static_cast<size_t>(current)];
}

void COptionMenu::draw(CDrawContext* context) {
  if (context && !(style & kNoDrawStyle)) {
    drawBack(context);
    drawText(context, displayText().c_str());
  }
  setDirty(false);
}

void COptionMenu::mouse(CDrawContext* context, CPoint&) {
  if (!context || !(context->getMouseButtons() & (kLButton | kRButton))) return;
  takeFocus(context);
}

void COptionMenu::takeFocus(CDrawContext*) {
  if (!frame) return;
  int32_t checked = (style & kCheckStyle) ? current : -1;
  int32_t chosen = frame->popupMenu(entries, checked, size);
  if (chosen >= 0 && !IsSeparator(entries[static_cast<size_t>(chosen)])) {
    current = chosen;
    value = static_cast<float>(chosen);
    CDrawContext context(frame);
    notifyListener(&context);
  }
  looseFocus(nullptr);
}

void COptionMenu::looseFocus(CDrawContext*) {
  setDirty(true);
}
