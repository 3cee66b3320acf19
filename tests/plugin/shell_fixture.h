// A plug-in object for the shell's tests: built headless with a host that only answers the
// version query, and an editor stand-in that keeps the last value of each parameter it was
// told about.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>

#include "plugin/z8.h"

namespace shelltest {

inline intptr_t VersionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

inline std::unique_ptr<Z8> MakeZ8() {
  setenv("ZEL88_HEADLESS", "1", 0);
  return std::make_unique<Z8>(&VersionOnlyHost);
}

class ParameterLog : public Z8EditorLink {
 public:
  void ParameterChanged(int32_t index, float value) override { values[index] = value; }
  void PostUpdate() override {}
  void KeyDisplay(int32_t, bool) override {}
  void SetMidiLed(bool) override {}
  void ReleaseAllKeys() override {}
  void ShowAbout(bool) override {}
  void Enlarge() override {}

  std::map<int32_t, float> values;
};

}  // namespace shelltest
