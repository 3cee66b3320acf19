// The file search on the platform's folder listing. Extensions match in any case, the order is
// the listing's (sorted by name), links to folders are not entered, and no more than 100 levels
// are ever open: a folder at the deepest level is listed without its subfolders.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ifilesearch.h"
#include "platform/folder_listing.h"

namespace {

constexpr int32_t kLevels = 100;

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

class TFileSearch : public TBase, public virtual IFileSearch {
 public:
  TFileSearch(IFileName* start, int32_t mode) : level(0), openPending(1), mode(mode) {
    folder = start->GetFolder();
    if (folder.IsEmpty() || folder.GetPtr()[folder.Length() - 1] != '/') folder += "/";
    FileKind kind = start->GetKind();
    extension = kind >= 0 && kind < kFileKindCount ? kFileKindExtensions[kind] : "";
    pattern = TStr("*.") + extension;
  }

  bool Next(IFileName* out) override {
    if (level < 0) return false;
    TStr cur = folder;
    TLevel& here = levels[level];
    if (openPending) {
      openPending = 0;
      here.entries =
          platform::ListFolder(folder.GetPtr()).value_or(std::vector<platform::FolderEntry>{});
      here.index = 0;
      here.listingSubfolders = level < kLevels - 1;
    }
    const platform::FolderEntry* found = nullptr;
    bool isFolder = false;
    if (here.listingSubfolders) {
      while (here.index < here.entries.size()) {
        const platform::FolderEntry& e = here.entries[here.index++];
        if (e.isFolder) {
          found = &e;
          isFolder = true;
          break;
        }
      }
      if (!found) {
        // The subfolders are done: search the folder again for the matching entries.
        here.listingSubfolders = false;
        here.entries =
            platform::ListFolder(folder.GetPtr()).value_or(std::vector<platform::FolderEntry>{});
        here.index = 0;
      }
    }
    if (!found && !here.listingSubfolders) {
      while (here.index < here.entries.size()) {
        const platform::FolderEntry& e = here.entries[here.index++];
        if (Matches(e.name)) {
          found = &e;
          break;
        }
      }
    }
    if (!found) {
      here.entries.clear();
      --level;
      CutFolderToParent();
      return false;
    }
    TStr entryName = found->name.c_str();
    if (isFolder) {
      ++level;
      folder = folder + entryName + "/";
      openPending = 1;
    }
    TStr name;
    FileKind kind;
    SplitExtension(entryName, name, kind);
    out->SetName(name);
    out->SetKind(kind);
    out->SetFolder(isFolder ? TStr() : cur);
    return true;
  }

 private:
  struct TLevel {
    std::vector<platform::FolderEntry> entries;
    size_t index = 0;
    bool listingSubfolders = true;
  };

  // "*.ext" matches names whose last extension is ext in any case; "*." names without a dot.
  bool Matches(const std::string& name) const {
    size_t dot = name.rfind('.');
    if (extension.IsEmpty()) return dot == std::string::npos;
    return dot != std::string::npos && SameIgnoringCase(name.substr(dot + 1), extension.GetPtr());
  }

  void CutFolderToParent() {
    std::string f = folder.GetPtr();
    if (f.size() > 1) {
      size_t slash = f.find_last_of('/', f.size() - 2);
      f = slash == std::string::npos ? std::string() : f.substr(0, slash + 1);
    }
    folder = f.c_str();
  }

  std::array<TLevel, kLevels> levels;
  int32_t level;
  TStr folder;
  TStr pattern;
  TStr extension;
  int32_t openPending;
  int32_t mode;
};

}  // namespace

IFileSearch* NewFileSearch(IFileName* start, int32_t mode) {
  return CoreNew<TFileSearch>(start, mode);
}
