// Cairo drawing into the frame's image.
#include "gui/cdrawcontext.h"

#include <cairo.h>

#include "gui/cframe.h"

namespace {

// Draws fills, frames, texts and images into the frame's image. Each method that draws logs its
// call first, then takes a fresh Cairo context from Backend::begin, draws, and hands it to
// Backend::end, which destroys it and reports the touched area as damage to the frame. Colours,
// clips and fonts set on one context therefore never carry over to the next call.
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
      // Codes from 0x80 up become two bytes, the top two bits in the first and the low six in the
      // second: 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

}  // namespace

struct CDrawContext::Backend {
  // A cairo context on the frame's current image, or null.
  static cairo_t* begin(const CDrawContext& dc);
  // Must follow each begin that returned a context, and uses it up; touched is in the image's
  // coordinates.
  static void end(const CDrawContext& dc, cairo_t* cr, const CRect& touched);
  static void applyFont(const CDrawContext& dc, cairo_t* cr);
};

cairo_t* CDrawContext::Backend::begin(const CDrawContext& dc) {
  cairo_surface_t* image = dc.frame ? dc.frame->getImage() : nullptr;
  if (!image) return nullptr;
  cairo_t* cr = cairo_create(image);
  // cairo_create reports failure through the status, not with null, and even a failed context has
  // to be destroyed.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  if (dc.clipped) {
    cairo_rectangle(cr, dc.clip.left, dc.clip.top, dc.clip.width(), dc.clip.height());
    cairo_clip(cr);
  }
  return cr;
}

void CDrawContext::Backend::end(const CDrawContext& dc, cairo_t* cr, const CRect& touched) {
  cairo_destroy(cr);
  // Pixels outside the clip did not change, so the damage is cut down to it.
  if (dc.frame) dc.frame->addDamage(dc.clipped ? touched.intersection(dc.clip) : touched);
}

void CDrawContext::Backend::applyFont(const CDrawContext& dc, cairo_t* cr) {
  cairo_select_font_face(
      cr, (dc.fontStyle & kCondensedFace) ? "DejaVu Sans Condensed" : "DejaVu Sans",
      (dc.fontStyle & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      (dc.fontStyle & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, dc.getFontSize());
}

void CDrawContext::fillRect(const CRect& rect) {
  // Logged before the tests below, so a call with an empty rectangle or no image is logged too.
  logShape(CDrawCall::kFillRect, rect, fillColor);
  if (rect.isEmpty()) return;
  cairo_t* cr = Backend::begin(*this);
  if (!cr) return;
  SetColor(cr, fillColor);
  cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
  cairo_fill(cr);
  Backend::end(*this, cr, rect);
}

void CDrawContext::drawRect(const CRect& rect) {
  logShape(CDrawCall::kFrameRect, rect, frameColor);
  if (rect.isEmpty()) return;
  cairo_t* cr = Backend::begin(*this);
  if (!cr) return;
  SetColor(cr, frameColor);
  cairo_set_line_width(cr, lineWidth);
  // Cairo centres a stroke on its path, so the path moves in by half the line to keep the frame
  // inside rect: with left 10, right 20 and a line of 1 it runs from 10.5 to 19.5 and covers 10 to
  // 20.
  double inset = lineWidth / 2.0;
  cairo_rectangle(cr, rect.left + inset, rect.top + inset, rect.width() - lineWidth,
                  rect.height() - lineWidth);
  cairo_stroke(cr);
  Backend::end(*this, cr, rect);
}

int32_t CDrawContext::getStringWidth(const char* string) {
  if (!string || !*string) return 0;
  // Measuring needs a context but no pixels; the scratch surface lets it work without a frame.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  Backend::applyFont(*this, cr);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, ToUtf8(string).c_str(), &ext);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  // Rounds to the nearest pixel: an advance of 12.4 gives 12, 12.5 gives 13.
  return static_cast<int32_t>(ext.x_advance + 0.5);
}

void CDrawContext::drawString(const char* string, const CRect& rect, bool opaque,
                              CHoriTxtAlign hAlign) {
  logShape(CDrawCall::kString, rect, fontColor, string);
  if (rect.isEmpty()) return;
  cairo_t* cr = Backend::begin(*this);
  if (!cr) return;
  // This clip adds to the one from begin. It cuts off long texts and bounds cairo_paint below,
  // which would otherwise fill everything.
  cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
  cairo_clip(cr);
  if (opaque) {
    SetColor(cr, fillColor);
    cairo_paint(cr);
  }
  if (string && *string) {
    std::string utf8 = ToUtf8(string);
    Backend::applyFont(*this, cr);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    double x = rect.left + 1;
    if (hAlign == kCenterText)
      x = rect.left + (rect.width() - ext.x_advance) / 2.0;
    else if (hAlign == kRightText)
      x = rect.right - 1 - ext.x_advance;
    // Centres the line's height and then goes down to the baseline: height 20, ascent 10 and
    // descent 3 give 3.5 + 10 = 13.5 below the top.
    double y = rect.top + (rect.height() - (fext.ascent + fext.descent)) / 2.0 + fext.ascent;
    SetColor(cr, fontColor);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
  }
  Backend::end(*this, cr, rect);
}

void CDrawContext::drawImage(CImage* image, int32_t resourceId, int32_t imageWidth,
                             int32_t imageHeight, const CRect& rect, const CPoint& offset) {
  const CRect dest = logImage(image, resourceId, imageWidth, imageHeight, rect, offset);
  if (!image || dest.isEmpty()) return;
  cairo_t* cr = Backend::begin(*this);
  if (!cr) return;
  cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Places the image so that its pixel at offset falls on rect's corner: left 10 with offset 30
  // puts the image's edge at -20.
  cairo_set_source_surface(cr, image, rect.left - offset.x, rect.top - offset.y);
  cairo_paint(cr);
  Backend::end(*this, cr, dest);
}
