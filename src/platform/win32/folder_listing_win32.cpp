// Folder listing with FindFirstFileW over "<folder>\*", the names in UTF-8, in a fixed order;
// folders that are reparse points (links, junctions) are not taken for folders.
#include <windows.h>

#include <algorithm>

#include "platform/folder_listing.h"
#include "platform/win32/wide_text.h"

namespace platform {

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) {
  std::string pattern = path.empty() ? "." : path;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WidePath(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<FolderEntry> entries;
  do {
    std::string name = Utf8(found.cFileName, wcslen(found.cFileName));
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    entry.name = name;
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                     !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace platform
