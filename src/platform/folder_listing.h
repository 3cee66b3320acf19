// Lists the entries of one folder in a fixed order, for the file search.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a real folder; a symbolic link to a folder is not one
};

// The entries of the folder without "." and "..", sorted by name byte for byte; nothing when
// the folder can't be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path);

}  // namespace platform
