// Cairo drawing into the frame's image, and the pointer queries of the frame's window.
#include "gui/cdrawcontext.h"

#include <cairo.h>

#include "gui/cframe.h"
#include "gui/platform_window.h"

namespace {

void SetColor(cairo_t* cr, CColor c) {
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// Texts are 8-bit (Latin-1) strings; Cairo wants UTF-8.
std::string ToUtf8(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p);
    } else {
      out += static_cast<char>(0xC0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

}  // namespace

int32_t FontPixelSize(CFont font) {
  switch (font) {
    case kNormalFontVeryBig:
      return 18;
    case kNormalFontBig:
      return 14;
    case kNormalFontSmall:
      return 11;
    case kNormalFontSmaller:
      return 10;
    case kNormalFontVerySmall:
      return 9;
    default:
      return 12;
  }
}

CDrawContext::CDrawContext(CFrame* f) : frame(f) {}
CDrawContext::~CDrawContext() = default;

int32_t CDrawContext::getMouseButtons() {
  IPlatformWindow* w = frame ? frame->getPlatformWindow() : nullptr;
  return w ? w->mouseButtons() : 0;
}

void CDrawContext::getMouseLocation(CPoint& point) {
  IPlatformWindow* w = frame ? frame->getPlatformWindow() : nullptr;
  if (w) point = w->mouseLocation();
}

void CDrawContext::setFont(CFont f, int32_t size, int32_t style) {
  font = (f >= 0 && f < kNumFonts) ? f : kSystemFont;
  fontSize = size > 0 ? size : 0;
  fontStyle = style;
}

int32_t CDrawContext::getFontSize() const {
  return fontSize > 0 ? fontSize : FontPixelSize(font);
}

cairo_t* CDrawContext::begin() {
  cairo_surface_t* image = frame ? frame->getImage() : nullptr;
  if (!image) return nullptr;
  cairo_t* cr = cairo_create(image);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  if (clipped) {
    cairo_rectangle(cr, clip.left, clip.top, clip.width(), clip.height());
    cairo_clip(cr);
  }
  return cr;
}

void CDrawContext::end(cairo_t* cr, const CRect& touched) {
  cairo_destroy(cr);
  if (frame) frame->addDamage(clipped ? touched.intersection(clip) : touched);
}

void CDrawContext::log(const CDrawCall& call) {
  if (frame) frame->logDrawCall(call);
}

void CDrawContext::applyFont(cairo_t* cr) {
  cairo_select_font_face(
      cr, (fontStyle & kCondensedFace) ? "DejaVu Sans Condensed" : "DejaVu Sans",
      (fontStyle & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      (fontStyle & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, getFontSize());
}

void CDrawContext::fillRect(const CRect& rect) {
  CDrawCall call;
  call.kind = CDrawCall::kFillRect;
  call.rect = rect;
  call.color = fillColor;
  log(call);
  if (rect.isEmpty()) return;
  cairo_t* cr = begin();
  if (!cr) return;
  SetColor(cr, fillColor);
  cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
  cairo_fill(cr);
  end(cr, rect);
}

void CDrawContext::drawRect(const CRect& rect) {
  CDrawCall call;
  call.kind = CDrawCall::kFrameRect;
  call.rect = rect;
  call.color = frameColor;
  log(call);
  if (rect.isEmpty()) return;
  cairo_t* cr = begin();
  if (!cr) return;
  SetColor(cr, frameColor);
  cairo_set_line_width(cr, lineWidth);
  double inset = lineWidth / 2.0;
  cairo_rectangle(cr, rect.left + inset, rect.top + inset, rect.width() - lineWidth,
                  rect.height() - lineWidth);
  cairo_stroke(cr);
  end(cr, rect);
}

int32_t CDrawContext::getStringWidth(const char* string) {
  if (!string || !*string) return 0;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  applyFont(cr);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, ToUtf8(string).c_str(), &ext);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return static_cast<int32_t>(ext.x_advance + 0.5);
}

void CDrawContext::drawString(const char* string, const CRect& rect, bool opaque,
                              CHoriTxtAlign hAlign) {
  CDrawCall call;
  call.kind = CDrawCall::kString;
  call.rect = rect;
  call.text = string ? string : "";
  call.color = fontColor;
  log(call);
  if (rect.isEmpty()) return;
  cairo_t* cr = begin();
  if (!cr) return;
  cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
  cairo_clip(cr);
  if (opaque) {
    SetColor(cr, fillColor);
    cairo_paint(cr);
  }
  if (string && *string) {
    std::string utf8 = ToUtf8(string);
    applyFont(cr);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    double x = rect.left + 1;
    if (hAlign == kCenterText)
      x = rect.left + (rect.width() - ext.x_advance) / 2.0;
    else if (hAlign == kRightText)
      x = rect.right - 1 - ext.x_advance;
    double y = rect.top + (rect.height() - (fext.ascent + fext.descent)) / 2.0 + fext.ascent;
    SetColor(cr, fontColor);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
  }
  end(cr, rect);
}

void CDrawContext::drawImage(cairo_surface_t* image, int32_t resourceId, int32_t imageWidth,
                             int32_t imageHeight, const CRect& rect, const CPoint& offset) {
  // The source area that rect asks for, cut to the image; the destination follows the cut.
  CRect source(offset.x, offset.y, offset.x + rect.width(), offset.y + rect.height());
  CRect inImage = image ? source.intersection(CRect(0, 0, imageWidth, imageHeight)) : CRect();
  CRect dest = inImage;
  dest.offset(rect.left - offset.x, rect.top - offset.y);
  CDrawCall call;
  call.kind = CDrawCall::kImage;
  call.resourceId = resourceId;
  call.rect = rect;
  call.offset = offset;
  call.drawn = dest;
  log(call);
  if (!image || dest.isEmpty()) return;
  cairo_t* cr = begin();
  if (!cr) return;
  cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, rect.left - offset.x, rect.top - offset.y);
  cairo_paint(cr);
  end(cr, dest);
}
