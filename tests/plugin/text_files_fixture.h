// Writes text files for the controller map and microtuning reader tests.
#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

namespace z8text {

// A file in the temporary folder with exactly the given bytes, removed again at the end.
class TempTextFile {
 public:
  explicit TempTextFile(const std::string& bytes) {
    char name[] = "/tmp/z8textXXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
      path_ = name;
      if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        path_.clear();
      close(fd);
    }
  }
  ~TempTextFile() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

}  // namespace z8text
