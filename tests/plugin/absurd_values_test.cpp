// Values far outside 0..1 can reach the parameter model from a host or from a chunk's floats.
// Whatever they are, the instrument keeps producing finite samples.
#include <gtest/gtest.h>

#include <cmath>

#include "plugin/render_fixture.h"
#include "plugin/z8_fixture.h"

namespace {

TEST(AbsurdValues, OutputStaysFiniteForEveryParameter) {
  // 2.0 is about what a stored byte of 255 carries; at 96 kHz it asks "DlyDept" for a depth
  // longer than the delay line.
  const float values[] = {2.0f, 1e30f, -1e30f, 3.4e38f};
  for (int32_t index = 0; index < kNumParamValues; ++index) {
    for (float value : values) {
      auto z = z8test::MakeZ8();
      z->setSampleRate(value == 2.0f ? 96000.0f : 44100.0f);
      z8render::ApplyWorstCase(*z);
      z->setParameter(index, value);
      const auto out = z8render::Render(
          *z, 4410, 256, {{0, 0x90, 48, 100}, {0, 0x90, 55, 100}, {100, 0x90, 96, 127}});
      bool finite = true;
      for (size_t i = 0; i < out.left.size(); ++i)
        finite = finite && std::isfinite(out.left[i]) && std::isfinite(out.right[i]);
      EXPECT_TRUE(finite) << "parameter " << index << " = " << value;
    }
  }
}

}  // namespace
