// Starts programs through posix_spawn with an argument vector. A program whose answer is needed
// runs under a fixed /bin/sh script that waits for it and writes its exit status into a pipe of
// ours: a host that ignores SIGCHLD or reaps every child itself takes the status away from
// waitpid, never from the pipe. The arguments reach the script as positional parameters, so the
// shell runs them as they are and never parses them.
#include "platform/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace platform {
namespace {

constexpr int kStatusFd = 3;  // where the script reports; closed for the program itself
constexpr const char* kReportStatus = "\"$@\" 3>&-; echo $? >&3";

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program's path: argv[0] itself when it holds a "/", else the first match on PATH.
std::optional<std::string> FindProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string all(path);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate =
        (end > start ? all.substr(start, end - start) : std::string(".")) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// Reaps the child when it is still ours to reap; its status is not used.
void Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

// The status line the script wrote: digits and a newline; -1 for anything else.
int ParseStatus(const std::string& line) {
  if (line.size() < 2 || line.size() > 4 || line.back() != '\n') return -1;
  int code = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return -1;
    code = code * 10 + (line[i] - '0');
  }
  return code;
}

// Spawns with stdin /dev/null, the given dups, every other descriptor above 2 closed, an empty
// signal mask and SIGCHLD at its default, so that a shell can wait for its own children.
bool Spawn(pid_t& pid, const std::string& path, const std::vector<std::string>& argv,
           const std::vector<std::pair<int, int>>& dups) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int highest = 2;
  for (const auto& [from, to] : dups) {
    posix_spawn_file_actions_adddup2(&actions, from, to);
    if (to > highest) highest = to;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, highest + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, childSignal;
  sigemptyset(&none);
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &childSignal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> args = ArgvOf(argv);
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

}  // namespace

std::optional<RunResult> RunAndCapture(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  std::optional<std::string> program = FindProgram(argv[0]);
  if (!program) return std::nullopt;
  int outFds[2], statusFds[2];
  if (pipe2(outFds, O_CLOEXEC) != 0) return std::nullopt;
  if (pipe2(statusFds, O_CLOEXEC) != 0) {
    close(outFds[0]);
    close(outFds[1]);
    return std::nullopt;
  }
  std::vector<std::string> script = {"/bin/sh", "-c", kReportStatus, "sh", *program};
  script.insert(script.end(), argv.begin() + 1, argv.end());
  pid_t pid = 0;
  bool started = Spawn(pid, script[0], script, {{outFds[1], 1}, {statusFds[1], kStatusFd}});
  close(outFds[1]);
  close(statusFds[1]);
  std::optional<RunResult> result;
  if (started) {
    result.emplace();
    result->output = ReadAll(outFds[0]);
    result->exitCode = ParseStatus(ReadAll(statusFds[0]));
    Reap(pid);
  }
  close(outFds[0]);
  close(statusFds[0]);
  return result;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::optional<std::string> program = FindProgram(argv[0]);
  pid_t pid = 0;
  if (!program || !Spawn(pid, *program, argv, {})) return false;
  std::thread([pid] { Reap(pid); }).detach();
  return true;
}

bool HaveProgram(const std::string& name) {
  return name.find('/') == std::string::npos && FindProgram(name).has_value();
}

}  // namespace platform
