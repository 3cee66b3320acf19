// Text displays: CParamDisplay (a text on a back colour or bitmap, with font, face, colours and
// alignment), CTextEdit (a text field edited in place: a click starts editing, Return or a
// loss of focus ends it; up to 255 characters; the listener hears only of a changed text).
#pragma once

#include <cstdint>
#include <string>

#include "gui/cview.h"

class CParamDisplay : public CControl {
 public:
  CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
  ~CParamDisplay() override;

  // Nothing with kNoDrawStyle; else the background (bitmap or back colour) and the text.
  void draw(CDrawContext* context) override;

  void setFont(CFont f) {
    font = f;
    setDirty(true);
  }
  CFont getFont() const { return font; }
  void setFontColor(CColor c) {
    fontColor = c;
    setDirty(true);
  }
  CColor getFontColor() const { return fontColor; }
  void setBackColor(CColor c) {
    backColor = c;
    setDirty(true);
  }
  CColor getBackColor() const { return backColor; }
  void setFrameColor(CColor c) {
    frameColor = c;
    setDirty(true);
  }
  CColor getFrameColor() const { return frameColor; }
  void setHoriAlign(CHoriTxtAlign a) {
    horiAlign = a;
    setDirty(true);
  }
  CHoriTxtAlign getHoriAlign() const { return horiAlign; }
  void setStyle(int32_t s) {
    style = s;
    setDirty(true);
  }
  int32_t getStyle() const { return style; }
  // Face bits of the font (CTxtFace).
  void setTxtFace(int32_t face) {
    txtFace = face;
    setDirty(true);
  }
  int32_t getTxtFace() const { return txtFace; }
  // A text wider than the display is drawn at the largest smaller size at which it fits, down
  // to kMinFitSize pixels.
  void setFitText(bool fit) {
    fitText = fit;
    setDirty(true);
  }
  static constexpr int32_t kMinFitSize = 5;

 protected:
  // What the display shows; the base shows the value with two decimals.
  virtual std::string displayText() const;
  void drawBack(CDrawContext* context);
  void drawText(CDrawContext* context, const char* text);
  // Where the text goes: the display less a pixel either side.
  CRect textArea() const { return CRect(size.left + 1, size.top, size.right - 1, size.bottom); }
  // Sets font, face, size (fitted to the text area when asked) and colour for text.
  void selectFont(CDrawContext* context, const char* text);

  CFont font = kSystemFont;
  CColor fontColor = kWhiteCColor;
  CColor backColor = kBlackCColor;
  CColor frameColor = kBlackCColor;
  CHoriTxtAlign horiAlign = kCenterText;
  int32_t style;
  int32_t txtFace = 0;
  bool fitText = false;
};

class CTextEdit : public CParamDisplay {
 public:
  static constexpr int32_t kMaxLength = 255;

  CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text = nullptr,
            CBitmap* background = nullptr, int32_t style = 0);
  ~CTextEdit() override;

  // At most 255 characters are kept.
  void setText(const char* text);
  // Copies the text into buffer, which holds kMaxLength + 1 bytes.
  void getText(char* buffer) const;
  const std::string& text() const { return content; }

  void draw(CDrawContext* context) override;
  // A left click starts editing.
  void mouse(CDrawContext* context, CPoint& where) override;
  // Starts editing with the current text and takes the keyboard.
  void takeFocus(CDrawContext* context = nullptr) override;
  // Ends editing: the edited text becomes the text; the listener is told when it changed.
  void looseFocus(CDrawContext* context = nullptr) override;
  // While editing: characters, Backspace, Delete, Left, Right, Home, End; Return ends, Escape
  // ends with the old text. Every key is used while editing.
  bool onKeyDown(const VstKeyCode& key) override;
  bool isEditing() const { return editing; }

 protected:
  std::string displayText() const override { return editing ? edit : content; }

  // The edited text with its caret, scrolled when wider than the field so that the caret
  // stays in sight; nothing of it reaches outside the field.
  void drawEdited(CDrawContext* context);

  std::string content;
  std::string edit;
  size_t caret = 0;
  int32_t scroll = 0;  // pixels of the edited text scrolled out on the left
  bool editing = false;
};
