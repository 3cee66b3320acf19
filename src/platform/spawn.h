// Starting programs with an argument vector (never through a shell).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RunResult {
  int exitCode = -1;   // -1 when the program didn't end normally
  std::string output;  // what it wrote on stdout
};

// Runs the program (looked up on PATH when argv[0] has no "/"), waits for it and collects its
// stdout; stdin is /dev/null. Nothing when it couldn't be started.
std::optional<RunResult> RunAndCapture(const std::vector<std::string>& argv);

// Starts the program and doesn't wait; the child is reaped in the background. False when it
// couldn't be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// True when the program name is found as an executable file on PATH.
bool HaveProgram(const std::string& name);

}  // namespace platform
