// Text display and the in-place text field.
#include "gui/cparamdisplay.h"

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

void CParamDisplay::drawText(CDrawContext* context, const char* text) {
  context->setFont(font);
  context->setFontColor(fontColor);
  CRect inner(size.left + 1, size.top, size.right - 1, size.bottom);
  context->drawString(text, inner, false, horiAlign);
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
    drawText(context, displayText().c_str());
    if (editing) {
      // Caret after the edited text before it, and a frame showing the field is live.
      context->setFont(font);
      std::string before = edit.substr(0, caret);
      int32_t textWidth = context->getStringWidth(edit.c_str());
      int32_t x = size.left + 2;
      if (horiAlign == kCenterText)
        x = size.left + (size.width() - textWidth) / 2;
      else if (horiAlign == kRightText)
        x = size.right - 2 - textWidth;
      x += context->getStringWidth(before.c_str());
      context->setFillColor(fontColor);
      context->fillRect(CRect(x, size.top + 2, x + 1, size.bottom - 2));
      context->setFrameColor(fontColor);
      context->drawRect(size);
    }
  }
  setDirty(false);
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
