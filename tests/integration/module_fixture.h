// Shared set-up of the integration tests: paths of the built modules, a scoped environment
// (headless boxes, a fresh settings folder) and a fixture that loads ZEL-88.so through the
// loader exactly as a host does.
//
//   class MyTest : public ModuleFixture {};
//   TEST_F(MyTest, Plays) { ASSERT_TRUE(Load()); plugin.Resume(); ... }
//
// Open() gives further instances of the same module.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loader/plugin_instance.h"
#include "loader/render.h"

inline std::string BinaryPath(const std::string& name) {
  return std::string(ZEL88_BINARY_DIR) + "/" + name;
}
inline std::string SourcePath(const std::string& name) {
  return std::string(ZEL88_SOURCE_DIR) + "/" + name;
}
inline std::string Zel88ModulePath() {
  return BinaryPath(std::string("ZEL-88") + ZEL88_MODULE_SUFFIX);
}
inline std::string ProbeModulePath() {
  return BinaryPath(std::string("z8probe") + ZEL88_MODULE_SUFFIX);
}
inline bool FileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

// Sets an environment variable for the life of the object and restores the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name(name) {
    if (const char* old = getenv(name)) previous = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

// A fresh folder under the system's temporary folder, removed with its files at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/zel88-test-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path; }
  std::string File(const std::string& name) const { return path + "/" + name; }

 private:
  std::string path;
};

// Loads ZEL-88.so with no display and an empty settings folder of its own, so that no user's
// installation or settings change what the test sees.
class ModuleFixture : public ::testing::Test {
 protected:
  // Loads the module into `plugin`; false (with the reason added to the test's failure) when it
  // cannot be loaded.
  bool Load(const std::string& path = Zel88ModulePath()) {
    std::string error;
    bool loaded = plugin.Load(path, &error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }

  // A further instance of the module, already loaded; null (and a failure) when it cannot be.
  std::unique_ptr<PluginInstance> Open(const std::string& path = Zel88ModulePath()) {
    auto instance = std::make_unique<PluginInstance>();
    std::string error;
    if (!instance->Load(path, &error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    return instance;
  }

  // Renders the events (at absolute frames) in blocks through `plugin`.
  RenderResult Render(const std::vector<RenderEvent>& events, int64_t frames,
                      int32_t blockSize = 512) {
    return RenderEvents(plugin, events, frames, blockSize);
  }

  ScratchFolder scratch;
  ScopedEnv headless{"ZEL88_HEADLESS", "1"};
  ScopedEnv configHome{"XDG_CONFIG_HOME", scratch.Path()};
  PluginInstance plugin;  // declared last: closed before the environment is restored
};
