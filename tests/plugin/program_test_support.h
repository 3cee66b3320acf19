// Shared by the program, chunk and file tests: a plug-in built against a fake host whose product
// name the test chooses, with boxes, dialogs and settings answered by fakes, and a temporary
// folder for files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/registry.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "plugin/z8.h"

namespace z8test {

inline std::string& HostProduct() {
  static std::string product = "Test Host";
  return product;
}

inline intptr_t FakeHost(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  if (opcode == audioMasterVersion) return kVstVersion;
  if (opcode == audioMasterGetProductString && ptr) {
    std::strncpy(static_cast<char*>(ptr), HostProduct().c_str(), kVstMaxProductStrLen - 1);
    return 1;
  }
  return 0;
}

// A folder of its own under the temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/z8prog-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    path_ = mkdtemp(buffer.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Fakes for every outside service, installed before any plug-in is built.
class PluginTest : public ::testing::Test {
 protected:
  PluginTest() {
    setenv("ZEL88_HEADLESS", "1", 1);
    HostProduct() = "Test Host";
    RegistryOpen("Zel-88");
  }

  std::unique_ptr<Z8> MakePlugin() {
    auto plugin = std::make_unique<Z8>(FakeHost);
    EXPECT_FALSE(plugin->InitFailed());
    boxes.shown.clear();
    dialogs.requests.clear();
    return plugin;
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.shown) texts.push_back(box.text);
    return texts;
  }

  // Distinct values in every program, so that moved or lost programs show.
  static void FillPrograms(Z8& z8, float seed) {
    for (int32_t p = 0; p < kNumPrograms; ++p) {
      for (int32_t i = 0; i < kNumStoredParams; ++i) {
        z8.programs[p].values[i] =
            static_cast<float>(((p * 7 + i * 13 + static_cast<int32_t>(seed * 127)) % 128)) /
            127.0f;
      }
      std::snprintf(z8.programs[p].name, sizeof z8.programs[p].name, "P%03d seed %.2f", p, seed);
      z8.programs[p].voices = 1 + (p % 32);
    }
  }

  // Pops what the user-interface thread queued for the audio thread to send.
  static std::vector<Z8MidiMessage> QueuedMidi(Z8& z8) {
    std::vector<Z8MidiMessage> out;
    Z8MidiMessage m;
    while (z8.uiMidiOutQueue.Pop(m)) out.push_back(m);
    return out;
  }

  // True when parameter p is kept in program files (62, 63 and 65 are not).
  static bool StoredInFiles(int32_t p) { return p != 62 && p != 63 && p != 65; }

  platform::MemorySettingsStore settings;
  platform::FakeMessageBoxService boxes;
  platform::FakeFileDialogService dialogs;
};

}  // namespace z8test
