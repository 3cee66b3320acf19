// For the parameter-model and voice tests through the plug-in: the shell's headless plug-in
// object and a recording stand-in for the editor, beside the engine's own test helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugin/shell_fixture.h"
#include "plugin/z8.h"
#include "synth/synth_fixture.h"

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

using synthtest::Near;
using synthtest::NoteHz;
using synthtest::RatePerSecond;
using synthtest::RingOrder;

}  // namespace z8test
