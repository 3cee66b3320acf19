// Text display and the in-place text field.
#include "gui/cparamdisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

namespace {

constexpr uint8_t kVKeyEnter = 19;
constexpr uint8_t kVKeyEnd = 9;
constexpr uint8_t kVKeyHome = 10;
constexpr uint8_t kVKeyDelete = 22;

}  // namespace

CParamDisplay::CParamDisplay(const CRect& r, CBitmap* bitmap, int32_t s)
    : CControl(r, nullptr, 0, bitmap), style(s) {}

CParamDisplay::~CParamDisplay() = default;

std::string CParamDisplay::displayText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

void CParamDisplay::drawBack(CDrawContext* context) {
  if (background) {
    background->draw(context, size, CPoint(0, 0));
  } else {
    context->setFillColor(backColor);
    context->fillRect(size);
  }
}

void CParamDisplay::selectFont(CDrawContext* context, const char* text) {
  context->setFont(font, 0, txtFace);
  context->setFontColor(fontColor);
  if (!fitText) return;
  // A pixel to spare on either side of the text.
  const int32_t room = textArea().width() - 2;
  for (int32_t px = context->getFontSize(); px > kMinFitSize; --px) {
    context->setFont(font, px, txtFace);
    if (context->getStringWidth(text) <= room) return;
  }
  context->setFont(font, kMinFitSize, txtFace);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text) {
  selectFont(context, text);
  context->drawString(text, textArea(), false, horiAlign);
}

void CParamDisplay::draw(CDrawContext* context) {
  if (context && !(style & kNoDrawStyle)) {
    drawBack(context);
    drawText(context, displayText().c_str());
  }
  setDirty(false);
}

CTextEdit::CTextEdit(const CRect& r, CControlListener* l, int32_t t, const char* txt,
                     CBitmap* bitmap, int32_t s)
    : CParamDisplay(r, bitmap, s) {
  listener = l;
  tag = t;
  setText(txt);
}

CTextEdit::~CTextEdit() = default;

void CTextEdit::setText(const char* txt) {
  content.assign(txt ? txt : "");
  if (content.size() > kMaxLength) content.resize(kMaxLength);
  setDirty(true);
}

void CTextEdit::getText(char* buffer) const {
  if (!buffer) return;
  std::memcpy(buffer, content.c_str(), content.size() + 1);
}

void CTextEdit::draw(CDrawContext* context) {
  if (context && !(style & kNoDrawStyle)) {
    drawBack(context);
    if (editing) {
      drawEdited(context);
    } else {
      drawText(context, content.c_str());
    }
  }
  setDirty(false);
}

void CTextEdit::drawEdited(CDrawContext* context) {
  const CRect area = textArea();
  selectFont(context, edit.c_str());
  const int32_t room = area.width() - 2;
  const int32_t width = context->getStringWidth(edit.c_str());
  const int32_t caretAt = context->getStringWidth(edit.substr(0, caret).c_str());
  int32_t start;  // x of the text's first pixel column
  if (width <= room) {
    scroll = 0;
    start = area.left + 1;
    if (horiAlign == kCenterText)
      start = area.left + (area.width() - width) / 2;
    else if (horiAlign == kRightText)
      start = area.right - 1 - width;
  } else {
    // Only as far as the caret needs, and never past the end of the text.
    scroll = std::clamp(scroll, caretAt - room, caretAt);
    scroll = std::clamp(scroll, 0, width - room);
    start = area.left + 1 - scroll;
  }
  context->setClipRect(area);
  context->drawString(edit.c_str(), CRect(start - 1, area.top, start + width + 1, area.bottom),
                      false, kLeftText);
  const int32_t x = start + caretAt;
  context->setFillColor(fontColor);
  context->fillRect(CRect(x, size.top + 2, x + 1, size.bottom - 2));
  context->resetClipRect();
  // A frame shows that the field is live.
  context->setFrameColor(fontColor);
  context->drawRect(size);
}

void CTextEdit::mouse(CDrawContext* context, CPoint&) {
  if (editing || !context || !(context->getMouseButtons() & kLButton)) return;
  takeFocus(context);
}

void CTextEdit::takeFocus(CDrawContext*) {
  if (editing) return;
  editing = true;
  edit = content;
  caret = edit.size();
  scroll = 0;
  if (frame) frame->setFocusView(this);
  redraw();
}

void CTextEdit::looseFocus(CDrawContext*) {
  if (!editing) return;
  editing = false;
  if (frame && frame->getFocusView() == this) frame->setFocusView(nullptr);
  bool changed = edit != content;
  content = edit;
  setDirty(true);
  redraw();
  if (changed && listener) {
    CDrawContext context(frame);
    listener->valueChanged(&context, this);
  }
}

bool CTextEdit::onKeyDown(const VstKeyCode& key) {
  if (!editing) return false;
  switch (key.virt) {
    case VKEY_RETURN:
    case kVKeyEnter:
      looseFocus();
      return true;
    case VKEY_ESCAPE:
      edit = content;
      looseFocus();
      return true;
    case VKEY_BACK:
      if (caret > 0) edit.erase(--caret, 1);
      break;
    case kVKeyDelete:
      if (caret < edit.size()) edit.erase(caret, 1);
      break;
    case VKEY_LEFT:
      if (caret > 0) --caret;
      break;
    case VKEY_RIGHT:
      if (caret < edit.size()) ++caret;
      break;
    case kVKeyHome:
      caret = 0;
      break;
    case kVKeyEnd:
      caret = edit.size();
      break;
    default: {
      int32_t c = key.virt == VKEY_SPACE ? ' ' : key.character;
      if ((key.virt == 0 || key.virt == VKEY_SPACE) && !(key.modifier & MODIFIER_CONTROL) &&
          c >= 32 && c < 256 && c != 127 && edit.size() < kMaxLength) {
        edit.insert(caret, 1, static_cast<char>(c));
        ++caret;
      }
      break;
    }
  }
  redraw();
  return true;
}
