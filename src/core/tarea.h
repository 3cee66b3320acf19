// Plain point and rectangle values (signed 32-bit coordinates).
#pragma once

#include <cstdint>

struct TPnt {
  int32_t x = 0;
  int32_t y = 0;

  int32_t GetX() const { return x; }
  int32_t GetY() const { return y; }
  void SetX(int32_t v) { x = v; }
  void SetY(int32_t v) { y = v; }
  bool operator==(const TPnt&) const = default;
};

struct TArea {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;

  int32_t GetX0() const { return x0; }
  int32_t GetY0() const { return y0; }
  int32_t GetX1() const { return x1; }
  int32_t GetY1() const { return y1; }
  void SetX0(int32_t v) { x0 = v; }
  void SetY0(int32_t v) { y0 = v; }
  void SetX1(int32_t v) { x1 = v; }
  void SetY1(int32_t v) { y1 = v; }
  bool operator==(const TArea&) const = default;
};
