// Hosts that rescan or reload plug-ins load and unload the module again and again: the process
// must not grow with every cycle. The cycles run in a small host of their own that has neither
// Cairo nor fontconfig loaded, so that only the module brings them in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "module_fixture.h"

namespace {

TEST(ModuleReload, RepeatedLoadAndUnloadKeepsTheProcessFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine; measured in plain builds";
#endif
  ScratchFolder scratch;
  ScopedEnv headless("ZEL88_HEADLESS", "1");
  ScopedEnv configHome("XDG_CONFIG_HOME", scratch.Path());
  const std::string command =
      BinaryPath("tests/z8reload_cycles") + " " + Zel88ModulePath() + " 5 30 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  long growthKb = -1;
  const int read = std::fscanf(pipe, "%ld", &growthKb);
  ASSERT_EQ(pclose(pipe), 0) << command;
  ASSERT_EQ(read, 1);
  // One set of lost font caches is about 1.9 MB: 30 cycles may not grow by one.
  EXPECT_LT(growthKb, 1024) << "kB over 30 cycles";
}

}  // namespace
