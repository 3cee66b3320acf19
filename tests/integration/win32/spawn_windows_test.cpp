// Starting programs on Windows: an argument with spaces and shell characters reaches the program
// as it was given (read back by the C runtime of our own z8host.exe), and programs are found on
// the search path.
#include <gtest/gtest.h>

#include <filesystem>

#include "integration/module_fixture.h"
#include "platform/spawn.h"

TEST(WindowsSpawn, ArgumentsReachTheProgramUnchanged) {
  ScratchFolder folder;
  const std::string module = folder.File("a b & echo no\\probe module.dll");
  std::filesystem::create_directories(folder.File("a b & echo no"));
  std::filesystem::copy_file(ProbeModulePath(), module);
  auto run = platform::RunAndCapture({BinaryPath("z8host.exe"), "info", module});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exitCode, 0);
  EXPECT_EQ(run->output.rfind("module: " + module + "\r\n", 0), 0u) << run->output;
  EXPECT_FALSE(platform::RunAndCapture({BinaryPath("no-such-program.exe")}));
  EXPECT_TRUE(platform::HaveProgram("cmd"));
  EXPECT_FALSE(platform::HaveProgram("no-such-program-zel88"));
}
