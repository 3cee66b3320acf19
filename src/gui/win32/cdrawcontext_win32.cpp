// Drawing into the frame's image on Windows: rectangles and bitmaps as pixel copies, text with
// GDI in a font that every Windows has.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "gui/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/win32/cimage_win32.h"

namespace {

const char kFontFace[] = "Arial";

uint32_t Pixel(CColor c) {
  return c.rgb();
}

COLORREF Gdi(CColor c) {
  return RGB(c.red, c.green, c.blue);
}

// The part of rect inside the image.
CRect Clip(const CImage* image, const CRect& rect) {
  return rect.intersection(CRect(0, 0, ImageWidth(image), ImageHeight(image)));
}

void Fill(CImage* image, const CRect& area, uint32_t pixel) {
  ImageFlush(image);
  for (int32_t y = area.top; y < area.bottom; ++y)
    std::fill(image->row(y) + area.left, image->row(y) + area.right, pixel);
}

// A GDI font for the context's size and style, selected into dc until the scope ends.
class ScopedFont {
 public:
  ScopedFont(HDC dc, int32_t pixels, int32_t style) : dc(dc) {
    font = CreateFontA(-pixels, 0, 0, 0, (style & kBoldFace) ? FW_BOLD : FW_NORMAL,
                       (style & kItalicFace) ? TRUE : FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, kFontFace);
    if (font) previous = SelectObject(dc, font);
  }
  ~ScopedFont() {
    if (!font) return;
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  HDC dc;
  HFONT font = nullptr;
  HGDIOBJ previous = nullptr;
};

// A memory device context for measuring text when there is no frame image.
class MeasuringDc {
 public:
  explicit MeasuringDc(CImage* image) {
    dc = image && image->dc ? image->dc : CreateCompatibleDC(nullptr);
    owned = !(image && image->dc);
  }
  ~MeasuringDc() {
    if (owned && dc) DeleteDC(dc);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  HDC get() const { return dc; }

 private:
  HDC dc = nullptr;
  bool owned = false;
};

}  // namespace

void CDrawContext::fillRect(const CRect& rect) {
  logShape(CDrawCall::kFillRect, rect, fillColor);
  CImage* image = frame ? frame->getImage() : nullptr;
  const CRect area = Clip(image, rect);
  if (area.isEmpty()) return;
  Fill(image, area, Pixel(fillColor));
  frame->addDamage(area);
}

void CDrawContext::drawRect(const CRect& rect) {
  logShape(CDrawCall::kFrameRect, rect, frameColor);
  CImage* image = frame ? frame->getImage() : nullptr;
  if (!image || rect.isEmpty()) return;
  const int32_t t = std::min({lineWidth, rect.width(), rect.height()});
  const uint32_t pixel = Pixel(frameColor);
  const CRect edges[4] = {
      CRect(rect.left, rect.top, rect.right, rect.top + t),
      CRect(rect.left, rect.bottom - t, rect.right, rect.bottom),
      CRect(rect.left, rect.top, rect.left + t, rect.bottom),
      CRect(rect.right - t, rect.top, rect.right, rect.bottom),
  };
  for (const CRect& e : edges) {
    const CRect area = Clip(image, e);
    if (!area.isEmpty()) Fill(image, area, pixel);
  }
  frame->addDamage(Clip(image, rect));
}

int32_t CDrawContext::getStringWidth(const char* string) {
  if (!string || !*string) return 0;
  MeasuringDc dc(frame ? frame->getImage() : nullptr);
  if (!dc.get()) return 0;
  ScopedFont font(dc.get(), getFontSize(), fontStyle);
  SIZE extent = {};
  GetTextExtentPoint32A(dc.get(), string, static_cast<int>(std::strlen(string)), &extent);
  return extent.cx;
}

void CDrawContext::drawString(const char* string, const CRect& rect, bool opaque,
                              CHoriTxtAlign hAlign) {
  logShape(CDrawCall::kString, rect, fontColor, string);
  CImage* image = frame ? frame->getImage() : nullptr;
  const CRect area = Clip(image, rect);
  if (area.isEmpty() || !image->dc) return;
  if (opaque) Fill(image, area, Pixel(fillColor));
  if (string && *string) {
    HDC dc = image->dc;
    ScopedFont font(dc, getFontSize(), fontStyle);
    const int length = static_cast<int>(std::strlen(string));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, string, length, &extent);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    int32_t x = rect.left + 1;
    if (hAlign == kCenterText)
      x = rect.left + (rect.width() - extent.cx) / 2;
    else if (hAlign == kRightText)
      x = rect.right - 1 - extent.cx;
    const int32_t y = rect.top + (rect.height() - metrics.tmHeight) / 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Gdi(fontColor));
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    RECT clip = {area.left, area.top, area.right, area.bottom};
    ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, string, length, nullptr);
    GdiFlush();
  }
  frame->addDamage(area);
}

void CDrawContext::drawImage(CImage* source, int32_t resourceId, int32_t imageWidth,
                             int32_t imageHeight, const CRect& rect, const CPoint& offset) {
  const CRect dest = logImage(source, resourceId, imageWidth, imageHeight, rect, offset);
  CImage* image = frame ? frame->getImage() : nullptr;
  const CRect area = Clip(image, dest);
  if (!source || area.isEmpty()) return;
  ImageFlush(image);
  const int32_t dx = offset.x - rect.left, dy = offset.y - rect.top;
  for (int32_t y = area.top; y < area.bottom; ++y)
    std::memcpy(image->row(y) + area.left, source->row(y + dy) + area.left + dx,
                static_cast<size_t>(area.width()) * sizeof(uint32_t));
  frame->addDamage(area);
}
