// The drawing context's state and the pointer queries of the frame's window; the drawing itself
// is the platform's (Cairo on Linux, GDI and pixel copies on Windows).
#include "gui/cdrawcontext.h"

#include "gui/cframe.h"
#include "gui/platform_window.h"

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

void CDrawContext::log(const CDrawCall& call) {
  if (frame) frame->logDrawCall(call);
}

void CDrawContext::logShape(CDrawCall::Kind kind, const CRect& rect, CColor color,
                            const char* text) {
  CDrawCall call;
  call.kind = kind;
  call.rect = rect;
  call.color = color;
  if (kind == CDrawCall::kString) call.text = text ? text : "";
  log(call);
}

CRect CDrawContext::logImage(CImage* image, int32_t resourceId, int32_t imageWidth,
                             int32_t imageHeight, const CRect& rect, const CPoint& offset) {
  CRect source(offset.x, offset.y, offset.x + rect.width(), offset.y + rect.height());
  CRect dest = image ? source.intersection(CRect(0, 0, imageWidth, imageHeight)) : CRect();
  dest.offset(rect.left - offset.x, rect.top - offset.y);
  CDrawCall call;
  call.kind = CDrawCall::kImage;
  call.resourceId = resourceId;
  call.rect = rect;
  call.offset = offset;
  call.drawn = dest;
  log(call);
  return dest;
}
