// The settings file that stands in for the registry key, and its in-memory fake. Reading never
// fails (a broken line is skipped, a missing file is empty); writing takes a lock file, writes a
// temporary file and renames it over the settings file (over its target when it is a link).
#include "platform/settings_store.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

void Escape(std::string& out, const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      i += 1;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string EncodeValue(const SettingValue& v) {
  std::string out;
  if (v.type == kSettingString && !v.bytes.empty() && v.bytes.back() == '\0') {
    out = "sz\t";
    Escape(out, v.bytes.substr(0, v.bytes.size() - 1));
  } else if (v.type == kSettingDword && v.bytes.size() == 4) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(v.bytes[i]);
    out = "dword\t" + std::to_string(static_cast<int32_t>(u));
  } else {
    out = "bytes:" + std::to_string(v.type) + "\t";
    Escape(out, v.bytes);
  }
  return out;
}

std::optional<SettingValue> DecodeValue(const std::string& type, const std::string& data) {
  SettingValue v;
  if (type == "sz") {
    std::optional<std::string> text = Unescape(data);
    if (!text) return std::nullopt;
    v.type = kSettingString;
    v.bytes = *text + '\0';
    return v;
  }
  if (type == "dword") {
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(data.c_str(), &end, 10);
    if (data.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(n));
    v.type = kSettingDword;
    for (int i = 0; i < 4; ++i) v.bytes += static_cast<char>(u >> (8 * i) & 0xFF);
    return v;
  }
  if (type.rfind("bytes:", 0) == 0) {
    char* end = nullptr;
    unsigned long t = std::strtoul(type.c_str() + 6, &end, 10);
    std::optional<std::string> bytes = Unescape(data);
    if (type.size() == 6 || *end || t > UINT32_MAX || !bytes) return std::nullopt;
    v.type = static_cast<uint32_t>(t);
    v.bytes = *bytes;
    return v;
  }
  return std::nullopt;
}

// $HOME, else the home folder of the user database; empty when neither is a full path.
std::string UserHome() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  std::string home = UserHome();
  return home.empty() ? home : home + "/.config";
}

bool ValidComponent(const std::string& s) {
  return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos &&
         s.find('\0') == std::string::npos;
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st;
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and every missing folder above it.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (!MakeFolder(path.substr(0, slash))) return false;
  }
  return MakeFolder(path);
}

// The file that path names with its links followed (a relative target counts from the link's
// folder), so that a linked settings file is rewritten where it lives and stays linked.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) return path;
    std::string next(target, static_cast<size_t>(n));
    if (next[0] != '/') next = path.substr(0, path.rfind('/') + 1) + next;
    path = next;
  }
  return path;
}

SettingMap Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return DecodeSettings(text.str());
}

// Holds the lock file of a settings file while the file is rewritten.
class WriteLock {
 public:
  explicit WriteLock(const std::string& file) {
    fd_ = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) close(fd_);
  }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool Store(const std::string& link, const SettingMap& values) {
  std::string file = FollowLinks(link);
  std::string temp = file + ".tmp" + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string text = EncodeSettings(values);
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      ok = false;
    }
  }
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

template <class Change>
bool Modify(const std::optional<std::string>& file, Change change) {
  if (!file) return false;
  WriteLock lock(*file);
  if (!lock.Held()) return false;
  SettingMap values = Load(*file);
  change(values);
  return Store(*file, values);
}

}  // namespace

std::string EncodeSettings(const SettingMap& values) {
  std::string out = "# Zel-88 settings: name, type, value; written by the program\n";
  for (const auto& [name, value] : values) {
    // A leading "#" would make the line a comment.
    if (name[0] == '#') {
      out += "\\x23";
      Escape(out, name.substr(1));
    } else {
      Escape(out, name);
    }
    out += '\t';
    out += EncodeValue(value);
    out += '\n';
  }
  return out;
}

SettingMap DecodeSettings(const std::string& text) {
  SettingMap values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    std::optional<std::string> name = Unescape(line.substr(0, tab1));
    std::optional<SettingValue> value =
        DecodeValue(line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1));
    if (name && !name->empty() && value) PutSetting(values, *name, *value);
  }
  return values;
}

FileSettingsStore::FileSettingsStore(std::string vendor) : vendor_(std::move(vendor)) {}

std::optional<std::string> FileSettingsStore::FileFor(const std::string& product) const {
  std::string home = ConfigHome();
  if (home.empty() || !ValidComponent(product) || !ValidComponent(vendor_)) return std::nullopt;
  return home + "/" + vendor_ + "/" + product + ".conf";
}

bool FileSettingsStore::OpenKey(const std::string& product) {
  std::optional<std::string> file = FileFor(product);
  if (!file) return false;
  std::string home = ConfigHome();
  return MakeFolders(home) && MakeFolder(home + "/" + vendor_);
}

std::optional<SettingValue> FileSettingsStore::Read(const std::string& product,
                                                    const std::string& name) {
  std::optional<std::string> file = FileFor(product);
  if (!file) return std::nullopt;
  SettingMap values = Load(*file);
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool FileSettingsStore::Write(const std::string& product, const std::string& name,
                              const SettingValue& value) {
  if (name.empty()) return false;
  return Modify(FileFor(product), [&](auto& values) { PutSetting(values, name, value); });
}

bool FileSettingsStore::Remove(const std::string& product, const std::string& name) {
  return Modify(FileFor(product), [&](auto& values) { values.erase(name); });
}

ISettingsStore& SystemSettingsStore() {
  static FileSettingsStore store;
  return store;
}

}  // namespace platform
