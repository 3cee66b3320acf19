// Basic value types of the GUI toolkit: points, rectangles, colours, and the constants the
// views share (mouse buttons and modifiers as bits, fonts, text alignment, display styles,
// pointer shapes).
#pragma once

#include <algorithm>
#include <cstdint>

#include "vst/aeffect.h"

struct CPoint {
  CPoint() = default;
  CPoint(int32_t px, int32_t py) : x(px), y(py) {}
  CPoint& operator()(int32_t px, int32_t py) {
    x = px;
    y = py;
    return *this;
  }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint& offset(int32_t dx, int32_t dy) {
    x += dx;
    y += dy;
    return *this;
  }

  int32_t x = 0;
  int32_t y = 0;
};

// A rectangle by its edges; right and bottom lie one past the last pixel for drawing, while
// a click counts as inside when it is on any edge (pointInside).
struct CRect {
  CRect() = default;
  CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  CRect& operator()(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    return *this;
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  CRect& offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  CRect& moveTo(int32_t x, int32_t y) { return offset(x - left, y - top); }
  // Edges included.
  bool pointInside(const CPoint& p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  bool intersects(const CRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  CRect intersection(const CRect& o) const {
    CRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom));
    if (r.isEmpty()) r(0, 0, 0, 0);
    return r;
  }
  CRect unite(const CRect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return CRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                 std::max(bottom, o.bottom));
  }

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct CColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t unused = 0;
  bool operator==(const CColor& o) const {
    return red == o.red && green == o.green && blue == o.blue;
  }
  bool operator!=(const CColor& o) const { return !(*this == o); }
  uint32_t rgb() const { return (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue; }
};

constexpr CColor kBlackCColor = {0, 0, 0, 0};
constexpr CColor kWhiteCColor = {255, 255, 255, 0};
constexpr CColor kGreyCColor = {127, 127, 127, 0};
constexpr CColor kRedCColor = {255, 0, 0, 0};
constexpr CColor kGreenCColor = {0, 255, 0, 0};
constexpr CColor kBlueCColor = {0, 0, 255, 0};
constexpr CColor kYellowCColor = {255, 255, 0, 0};

// Mouse buttons and modifier keys as reported by CDrawContext::getMouseButtons.
enum CButton : int32_t {
  kLButton = 1,
  kMButton = 2,
  kRButton = 4,
  kShift = 8,
  kControl = 16,
  kAlt = 32,
};

enum CFont : int32_t {
  kSystemFont = 0,
  kNormalFontVeryBig = 1,
  kNormalFontBig = 2,
  kNormalFont = 3,
  kNormalFontSmall = 4,  // 11 pixels
  kNormalFontSmaller = 5,
  kNormalFontVerySmall = 6,
  kSymbolFont = 7,
  kNumFonts = 8,
};

enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText = 1, kRightText = 2 };

// Display styles (CParamDisplay and its subclasses, CVuMeter).
constexpr int32_t kCheckStyle = 0x400;    // an open menu marks the current entry
constexpr int32_t kNoDrawStyle = 0x1000;  // the display itself draws nothing
constexpr int32_t kHorizontal = 0x1;      // a meter lights from the left (else from the bottom)

// Pointer shapes a view may ask for during a gesture.
enum CCursorType : int32_t { kCursorDefault = 0, kCursorVSize = 1 };
