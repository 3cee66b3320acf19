// Pitch measured on the rendered output: note 69 of a plain sawtooth at 440 Hz, and how
// oscillator range, pitch bend and master tune move it, at two sample rates.
#include <gtest/gtest.h>

#include <cmath>

#include "plugin/render_fixture.h"

namespace {

using z8render::TimedMessage;

struct PitchCase {
  const char* name;
  int32_t param;  // -1: none
  float value;
  double semitones;  // expected offset from 440 Hz
};

class RenderPitch : public ::testing::TestWithParam<float> {};

TEST_P(RenderPitch, MovesAsTheControlsSay) {
  const float rate = GetParam();
  const PitchCase cases[] = {
      {"plain", -1, 0.0f, 0.0},
      {"OcA Frq up", 5, 1.0f, 24.0},
      {"OcA Frq down", 5, 0.0f, -24.0},
      {"bend up", 65, 1.0f, 2.0},
      {"bend down", 65, 0.0f, -2.0},
      {"master tune up", 62, 1.0f, 0.7},
      {"master tune down", 62, 0.0f, -0.7},
  };
  for (const PitchCase& c : cases) {
    auto z = z8render::MakeAt(rate);
    z8render::ApplyPlainSaw(*z);
    if (c.param >= 0) z->setParameter(c.param, c.value);
    const int32_t frames = static_cast<int32_t>(rate) * 4;
    const auto out = z8render::Render(*z, frames, 256, {TimedMessage{0, 0x90, 69, 100}});
    const double hz = z8render::MeasureFrequency(out.left, static_cast<size_t>(rate) * 2, rate);
    const double expected = 440.0 * std::pow(2.0, c.semitones / 12.0);
    // 0.01 Hz at 440; the same relative closeness elsewhere (the table interpolates).
    EXPECT_NEAR(hz, expected, 0.01 * expected / 440.0 + (c.semitones != 0 ? expected * 2e-5 : 0))
        << c.name << " at " << rate;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, RenderPitch, ::testing::Values(44100.0f, 48000.0f));

}  // namespace
