// Starting programs on Windows: CreateProcessW with a command line (UTF-8, given in UTF-16)
// quoted the way the C runtime splits it; a program given as a path is named on its own too, so
// that a path with spaces can never start another program.
#include <windows.h>

#include <cstring>

#include "platform/spawn.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// One argument as the C runtime's command-line splitting reads it back.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

std::string CommandLine(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + Quoted(a);
  return line;
}

bool IsPath(const std::string& program) {
  return program.find_first_of("\\/:") != std::string::npos;
}

// Starts the program with the given standard handles (null: the process's own).
bool Start(const std::vector<std::string>& argv, HANDLE input, HANDLE output,
           PROCESS_INFORMATION* process) {
  std::wstring line = Wide(CommandLine(argv));
  const std::wstring program = IsPath(argv[0]) ? WidePath(argv[0]) : std::wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  BOOL inherit = FALSE;
  if (input || output) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    inherit = TRUE;
  }
  return CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr,
                        inherit, 0, nullptr, nullptr, &startup, process) != 0;
}

}  // namespace

std::optional<RunResult> RunAndCapture(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return std::nullopt;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, 0, nullptr);
  PROCESS_INFORMATION process{};
  bool started = Start(argv, nul, writeEnd, &process);
  CloseHandle(writeEnd);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!started) {
    CloseHandle(readEnd);
    return std::nullopt;
  }
  RunResult result;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
    result.output.append(buffer, got);
  CloseHandle(readEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.hProcess, &code)) result.exitCode = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  PROCESS_INFORMATION process{};
  if (argv.empty() || !Start(argv, nullptr, nullptr, &process)) return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool HaveProgram(const std::string& name) {
  if (name.empty() || IsPath(name)) return false;
  wchar_t found[MAX_PATH];
  DWORD n = SearchPathW(nullptr, Wide(name).c_str(), L".exe", MAX_PATH, found, nullptr);
  return n > 0 && n < MAX_PATH && !(GetFileAttributesW(found) & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform
