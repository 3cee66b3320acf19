// One stored program: 66 parameter values (0..1), a name and the voice count kept with it.
#pragma once

#include <cstdint>

class Z8Program {
 public:
  Z8Program();
  virtual ~Z8Program();
  Z8Program(const Z8Program&) = delete;
  Z8Program& operator=(const Z8Program&) = delete;

  float* values = nullptr;  // 66 floats, own allocation
  char name[24] = {};
  int32_t voices = 5;
};
