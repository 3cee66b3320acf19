// The drawing context handed to views: draws with the system's back end (Cairo or GDI) into
// the frame's image (marking what it touched for the window to show), answers the live mouse
// buttons and pointer position of the frame's window, and records every drawing call in the
// frame's draw log when the frame keeps one (the offscreen window does).
#pragma once

#include <cstdint>
#include <string>

#include "gui/cimage.h"
#include "gui/gui_types.h"

class CFrame;

// Face bits of a font; condensed is the narrow face the panel's labels are drawn in.
enum CTxtFace : int32_t { kNormalFace = 0, kBoldFace = 1, kItalicFace = 2, kCondensedFace = 4 };

// One drawing call, as the draw log keeps it.
struct CDrawCall {
  enum Kind { kImage, kString, kFillRect, kFrameRect } kind = kImage;
  int32_t resourceId = 0;  // images: the bitmap's resource id
  CRect rect;              // the rectangle asked for
  CPoint offset;           // images: the source offset asked for
  CRect drawn;             // images: the part actually drawn after clipping (may be empty)
  std::string text;        // strings
  CColor color;            // strings: font colour; rectangles: fill or frame colour
};

class CDrawContext {
 public:
  explicit CDrawContext(CFrame* frame);
  ~CDrawContext();

  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  // Live state of the pointer: kLButton, kMButton, kRButton, kShift, kControl, kAlt bits.
  int32_t getMouseButtons();
  // Pointer position in frame coordinates.
  void getMouseLocation(CPoint& point);

  void setFont(CFont font, int32_t size = 0, int32_t style = kNormalFace);
  CFont getFont() const { return font; }
  // The pixel size the current font draws at.
  int32_t getFontSize() const;
  void setFontColor(CColor color) { fontColor = color; }
  CColor getFontColor() const { return fontColor; }
  void setFillColor(CColor color) { fillColor = color; }
  void setFrameColor(CColor color) { frameColor = color; }
  void setLineWidth(int32_t width) { lineWidth = width < 1 ? 1 : width; }
  // Every drawing call is clipped to rect as well until the clip is reset.
  void setClipRect(const CRect& rect) {
    clip = rect;
    clipped = true;
  }
  void resetClipRect() { clipped = false; }

  void fillRect(const CRect& rect);
  void drawRect(const CRect& rect);  // outline inside the rectangle
  // Text in one line, clipped to rect and centred vertically; opaque fills rect with the fill
  // colour first.
  void drawString(const char* string, const CRect& rect, bool opaque = false,
                  CHoriTxtAlign hAlign = kCenterText);
  int32_t getStringWidth(const char* string);

  CFrame* getFrame() const { return frame; }

  // Opaque copy of part of an image (CBitmap::draw); clipped to the image and to rect.
  void drawImage(CImage* image, int32_t resourceId, int32_t imageWidth, int32_t imageHeight,
                 const CRect& rect, const CPoint& offset);

 private:
  // The back end's own drawing helpers, defined where the system's drawing is; as a member
  // they see the clip and the font.
  struct Backend;

  void log(const CDrawCall& call);
  void logShape(CDrawCall::Kind kind, const CRect& rect, CColor color, const char* text = nullptr);
  // Logs an image copy and answers the part of rect it covers: the source area that rect asks
  // for, cut to the image, placed at rect.
  CRect logImage(CImage* image, int32_t resourceId, int32_t imageWidth, int32_t imageHeight,
                 const CRect& rect, const CPoint& offset);

  CFrame* frame;
  CFont font = kSystemFont;
  int32_t fontSize = 0;
  int32_t fontStyle = kNormalFace;
  CColor fontColor = kWhiteCColor;
  CColor fillColor = kBlackCColor;
  CColor frameColor = kBlackCColor;
  int32_t lineWidth = 1;
  CRect clip;
  bool clipped = false;
};

// The pixel size of a toolkit font.
int32_t FontPixelSize(CFont font);
