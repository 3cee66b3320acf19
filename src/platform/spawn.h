// Starting programs with an argument vector; no text is ever parsed by a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct RunResult {
  int exitCode = -1;   // 128 + n when signal n ended the program; -1 when no status came back
  std::string output;  // what it wrote on stdout
};

// Runs the program (looked up on PATH when argv[0] has no "/"), waits for it and collects its
// stdout; stdin is /dev/null, and it inherits no descriptor but 0, 1 and 2. The exit status
// reaches the caller also when the host ignores SIGCHLD or reaps children itself. Nothing when
// the program isn't found or couldn't be started.
std::optional<RunResult> RunAndCapture(const std::vector<std::string>& argv);

// Starts the program with stdin /dev/null and only descriptors 0, 1 and 2, and doesn't wait; the
// child is reaped in the background. False when it couldn't be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// True when the program name is found as an executable file on PATH.
bool HaveProgram(const std::string& name);

}  // namespace platform
