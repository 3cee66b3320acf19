// For the parameter-model and voice tests: the shell's headless plug-in object, a recording
// stand-in for the editor, exact forms of the engine's lookups and a reader of the voice ring.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugin/shell_fixture.h"
#include "plugin/z8.h"

namespace z8test {

// Records what the plug-in asks of its editor.
class RecordingEditorLink : public Z8EditorLink {
 public:
  void ParameterChanged(int32_t, float) override {}
  void PostUpdate() override { ++updates; }
  void KeyDisplay(int32_t note, bool down) override {
    keys.push_back((down ? "+" : "-") + std::to_string(note));
  }
  void SetMidiLed(bool) override {}
  void ReleaseAllKeys() override { ++keysCleared; }
  void ShowAbout(bool) override {}
  void Enlarge() override {}

  int updates = 0;
  int keysCleared = 0;
  std::vector<std::string> keys;
};

using shelltest::MakeZ8;

// Independent forms of the engine's lookups (exact exponentials instead of the table).
inline double NoteHz(double note) {
  return 8.175798915643707 * std::pow(2.0, note / 12.0);
}
inline double RatePerSecond(double db) {
  return 1000.0 * std::pow(10.0, -db / 20.0);
}

// Relative closeness for results that went through the interpolated table.
inline bool Near(double actual, double expected, double rel = 1e-4) {
  return std::fabs(actual - expected) <= rel * std::fabs(expected) + 1e-9;
}

// The ring from ringHead, voice by voice, checking that next and prev agree and that every
// voice below the voice count appears once. Empty when the ring is broken.
inline std::vector<int32_t> RingOrder(const Z8& z) {
  std::vector<int32_t> order;
  std::vector<bool> seen(kMaxVoices, false);
  int32_t k = z.ringHead;
  for (int32_t i = 0; i < z.numVoices; ++i) {
    if (k < 0 || k >= z.numVoices || seen[k] || z.ringPrev[z.ringNext[k]] != k) return {};
    seen[k] = true;
    order.push_back(k);
    k = z.ringNext[k];
  }
  if (k != z.ringHead) return {};
  return order;
}

}  // namespace z8test
