// ZEL-88.dll installed in folders the ANSI code page can't name and deeper than MAX_PATH: it finds
// its factory bank beside itself, reads the controller map of the "InstallDir" it is given and
// plays. Many instances of it leave the process's kernel handle count where it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "integration/module_fixture.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr wchar_t kKey[] = L"Software\\Velmora\\Zel-88";

// The settings the module reads at construction, removed before and after each test.
void ForgetFolderSettings() {
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"InstallDir");
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Zel88fx");
}

std::string TempFolderUtf8() {
  wchar_t temp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  std::string folder = platform::Utf8(temp, n);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool MakeFolders(const std::string& path) {
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryW(platform::WidePath(path.substr(0, at)).c_str(), nullptr);
  return CreateDirectoryW(platform::WidePath(path).c_str(), nullptr) ||
         GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CopyInto(const std::string& from, const std::string& to) {
  return CopyFileW(platform::Wide(from).c_str(), platform::WidePath(to).c_str(), FALSE) != 0;
}

bool WriteText(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileW(platform::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}

// Removes the folder and everything under it.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(platform::WidePath(path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = platform::Utf8(found.cFileName, wcslen(found.cFileName));
      if (name == "." || name == "..") continue;
      const std::string inner = path + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(inner);
      else
        DeleteFileW(platform::WidePath(inner).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(platform::WidePath(path).c_str());
}

void SetSetting(const wchar_t* name, const std::string& value) {
  const std::wstring text = platform::Wide(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, kKey, name, REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The process's kernel handle count. Wine answers 0; there the highest slot that the next 64
// handles take stands in for it: Wine hands out the lowest free slot first, so every handle kept
// pushes that slot up by one.
DWORD KernelHandles() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
  std::vector<HANDLE> made;
  for (int i = 0; i < 64; ++i) made.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  uintptr_t highest = 0;
  for (HANDLE h : made) highest = std::max(highest, reinterpret_cast<uintptr_t>(h));
  for (auto h = made.rbegin(); h != made.rend(); ++h) CloseHandle(*h);
  return static_cast<DWORD>(highest / 4);  // handles are multiples of 4
}

// Runs z8host with the arguments (UTF-8, each in double quotes on the UTF-16 command line) in
// a process of its own, so that the module copies it loads are gone with it; its standard
// output and error together.
std::string RunHost(const std::vector<std::string>& args) {
  std::string line = "\"" + BinaryPath("z8host.exe") + "\"";
  for (const std::string& a : args) line += " \"" + a + "\"";
  std::wstring command = platform::Wide(line);
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return "no pipe";
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(writeEnd);
  std::string output = started ? "" : "z8host did not start";
  char buffer[4096];
  DWORD got = 0;
  while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
    output.append(buffer, got);
  CloseHandle(readEnd);
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return output;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ModuleFolders : public ModuleFixture {
 protected:
  void SetUp() override {
    ForgetFolderSettings();
    root = TempFolderUtf8() + "\\zel88-folders-" + std::to_string(GetCurrentProcessId());
  }
  void TearDown() override {
    plugin.Unload();
    ForgetFolderSettings();
    RemoveTree(root);
  }

  std::string root;
};

}  // namespace

TEST_F(ModuleFolders, FindsItsBankAndMapAndPlaysInAnyFolder) {
  std::string deep = root;
  while (deep.size() < 300) deep += "\\deep folder " + std::string(40, 'd');
  const struct {
    const char* what;
    std::string folder;
  } cases[] = {
      {"outside the ANSI code page", root + "\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x9C\x93"},
      {"deeper than MAX_PATH", deep}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The module with its bank in Zel88fx; the folder is also the install folder, whose
    // controller map (a broken one here, so that its reading shows) the module reads.
    const std::string module = c.folder + "\\ZEL-88.dll";
    ASSERT_TRUE(MakeFolders(c.folder + "\\Zel88fx"));
    ASSERT_TRUE(CopyInto(Zel88ModulePath(), module));
    ASSERT_TRUE(CopyInto(BinaryPath("def.z8a"), c.folder + "\\Zel88fx\\def.z8a"));
    ASSERT_TRUE(WriteText(c.folder + "\\controlmap.txt", "ZEL88CTLMAP1\r\nno map line\r\n"));
    SetSetting(L"InstallDir", c.folder);

    const std::string info = RunHost({"info", module});
    EXPECT_TRUE(Contains(info, "module: " + module)) << info;
    EXPECT_FALSE(Contains(info, "cannot find the default file")) << info;
    EXPECT_FALSE(Contains(info, "  0: \"empty ...\"")) << info;
    EXPECT_TRUE(Contains(info, "Error in file controlmap.txt at line 2")) << info;

    const std::string wav = root + "\\out.wav";
    const std::string render =
        RunHost({"render", module, SourcePath("demo/demo.mid"), wav, "--seconds", "1"});
    const size_t at = render.find("peak ");
    ASSERT_NE(at, std::string::npos) << render;
    EXPECT_GT(std::atof(render.c_str() + at + 5), 0.01) << render;
  }
}

TEST_F(ModuleFolders, InstancesLeaveTheKernelHandleCountFlat) {
  SetSetting(L"Zel88fx", ZEL88_BINARY_DIR);  // where the build keeps the bank
  ASSERT_TRUE(Load());
  const DWORD base = KernelHandles();
  ASSERT_GT(base, 0u);
  std::vector<std::unique_ptr<PluginInstance>> instances;
  for (int i = 0; i < 50; ++i) {
    instances.push_back(Open());
    ASSERT_TRUE(instances.back());
  }
  const DWORD withAll = KernelHandles();
  instances.clear();
  const DWORD after = KernelHandles();
  EXPECT_LE(withAll, base + 2) << "held by 50 more instances";
  EXPECT_EQ(after, base) << "left by 50 instances";
}
