// Shared helpers of the toolkit tests: test strips whose image k has a colour that encodes k,
// an offscreen frame, a virtual clock, and a fake host that records its callbacks.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/offscreen_window.h"
#include "gui/vstgui.h"
#include "vst/audioeffect.h"

namespace guitest {

// Resource ids of the test strips.
constexpr int32_t kStrip8 = 90001;      // 10 x 80: 8 images of 10 x 10
constexpr int32_t kDigitStrip = 90002;  // 6 x 80: 10 images of 6 x 8
constexpr int32_t kOnImage = 90003;     // 10 x 20, all 0x00FF00
constexpr int32_t kOffImage = 90004;    // 10 x 20, all 0x0000FF
constexpr int32_t kHalves = 90005;      // 10 x 20: upper half 0x111111, lower 0xEEEEEE
constexpr int32_t kBack = 90006;        // 100 x 60, all 0x202020
constexpr int32_t kCountedId = 90007;   // 4 x 4, counts how often it is drawn

// Colour of image k of a test strip.
inline uint32_t ImageColour(int32_t k) {
  return 0x100000u * uint32_t(k + 1) + 0x40;
}

void RegisterTestResources();
int32_t CountedDraws();

// An offscreen frame of 100 x 60 over the kBack background, with or without an editor.
std::unique_ptr<CFrame> MakeFrame(AEffGUIEditor* editor = nullptr);
COffscreenWindow& Offscreen(CFrame& frame);

// A virtual clock that moves only when told or when slept.
struct VirtualClock {
  VirtualClock();
  ~VirtualClock();
  static uint32_t now;
  static uint32_t sleptTotal;
};

// A host that records the opcodes it is called with.
struct FakeHost {
  FakeHost();
  ~FakeHost();
  static std::vector<int32_t> opcodes;
  static std::vector<int32_t> indices;
  static intptr_t canSizeWindow;
  int32_t count(int32_t opcode) const;
  static intptr_t Callback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                           float opt);
};

class TestEffect : public AudioEffectX {
 public:
  TestEffect() : AudioEffectX(&FakeHost::Callback, 1, 1) {}
};

// A listener that counts its calls and remembers the last control.
struct CountingListener : CControlListener {
  void valueChanged(CDrawContext*, CControl* control) override {
    ++calls;
    last = control;
    values.push_back(control->getValue());
  }
  int32_t calls = 0;
  CControl* last = nullptr;
  std::vector<float> values;
};

}  // namespace guitest
