// The file name class: parsing and composing paths, the kind by content, the file-system
// operations on a name, the dialogs and the stream form. An extension recognised in another case
// keeps the spelling it was found in, so that the composed name opens the same file.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/ifile.h"
#include "core/ifilename.h"
#include "platform/disk_file.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/spawn.h"

namespace {

// The characters that separate folders; on Linux "\" is an ordinary character of a name.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

bool IsSeparator(char c) {
  return c != '\0' && std::strchr(kSeparators, c) != nullptr;
}

// The position of the last separator in text, or -1.
int32_t LastSeparator(const TStr& text) {
  int32_t last = -1;
  for (const char* s = kSeparators; *s; ++s) {
    int32_t at = text.FindChar(*s, 0);
    if (at > last) last = at;
  }
  return last;
}

// SplitExtension that also gives the extension as it was spelt in the text.
void SplitExtensionSpelt(const TStr& text, TStr& name, FileKind& kind, TStr& spelling) {
  name = text;
  kind = kFileKindNone;
  spelling = TStr();
  int32_t dot = text.FindChar('.', 0);
  if (dot < 0) return;
  TStr found = text.Mid(dot + 1, text.Length());
  TStr ext = found;
  ext.ToLower();
  for (FileKind k = kFileKindProgram; k <= kFileKindTuning; ++k) {
    if (ext == TStr(kFileKindExtensions[k])) {
      kind = k;
      name = text.Mid(0, dot);
      spelling = found;
      return;
    }
  }
}

void ParseFullNameSpelt(const TStr& text, TStr& folder, TStr& name, FileKind& kind,
                        TStr& spelling) {
  folder = TStr();
  name = TStr();
  TStr t;
  SplitExtensionSpelt(text, t, kind, spelling);
  int32_t p = LastSeparator(t);
  if (p < 0) {
    name = t;
  } else if (kind == kFileKindNone && p != t.Length() - 1) {
    folder = t;
  } else {
    // A separator at the very start is the root folder, not an empty one.
    folder = p == 0 ? t.Mid(0, 1) : t.Mid(0, p);
    name = t.Mid(p + 1, t.Length());
  }
}

class TFileName : public TBase, public virtual IFileName {
 public:
  TFileName() : kind(kFileKindNone), memory(nullptr), memorySize(0) {}
  ~TFileName() override {}

  void Assign(const IBase& other) override {
    const auto* o = dynamic_cast<const TFileName*>(&other);
    if (!o || o == this) return;
    folder = o->folder;
    name = o->name;
    kind = o->kind;
    spelling = o->spelling;
  }

  bool Equals(const IBase& other) const override {
    auto* o = const_cast<TFileName*>(dynamic_cast<const TFileName*>(&other));
    if (!o) return false;
    TStr f1 = folder, f2 = o->folder, n1 = name, n2 = o->name;
    f1.ToLower();
    f2.ToLower();
    n1.ToLower();
    n2.ToLower();
    return f1 == f2 && n1 == n2 && const_cast<TFileName*>(this)->GetKind() == o->GetKind();
  }

  TStr GetFolder() const override { return folder; }

  void SetFolder(TStr text) override {
    int32_t length = text.Length();
    if (length > 1 && IsSeparator(text.GetPtr()[length - 1])) text = text.Mid(0, length - 1);
    folder = text;
  }

  TStr GetName(bool withExtension) const override {
    if (!withExtension || name.IsEmpty()) return name;
    TStr ext = ExtensionOf(kind);
    if (ext.IsEmpty()) return name;
    return name + "." + ext;
  }

  void SetName(TStr text) override {
    name = text;
    spelling = TStr();
  }

  FileKind GetKind() override {
    if (kind != kFileKindNone) return kind;
    if (Exists() && IsSoundFile(this)) kind = kFileKindSoundFile;
    return kind;
  }

  void SetKind(FileKind k) override { kind = k; }

  TStr GetFullName() const override {
    TStr named = GetName(true);
    if (folder.IsEmpty() || named.IsEmpty()) return folder + named;
    if (IsSeparator(folder.GetPtr()[folder.Length() - 1])) return folder + named;
    return folder + "/" + named;
  }

  void SetFullName(TStr text) override { ParseFullNameSpelt(text, folder, name, kind, spelling); }

  void TakeFolder(IFileName* other) override { folder = other->GetFolder(); }

  void SetMemory(void* m, uint32_t size) override {
    memory = m;
    memorySize = size;
  }

  bool GetMemory(void*& m, uint32_t& size) const override {
    if (!memory) return false;
    m = memory;
    size = memorySize;
    return true;
  }

  bool AskOpen(TStr title, IFileName* source, FileKind filterKind, void* owner) override {
    return Ask(false, title, source, filterKind, owner);
  }

  bool AskSave(TStr title, IFileName* source, FileKind filterKind, void* owner) override {
    return Ask(true, title, source, filterKind, owner);
  }

  bool Exists() const override { return platform::PathExists(GetFullName().GetPtr()); }

  bool TestFolder() const override {
    TFileName probe;
    probe.SetFolder(folder);
    return probe.Exists();
  }

  void Delete() override {
    if (Exists()) platform::DeleteFile(GetFullName().GetPtr());
  }

  void Rename(IFileName* target) override {
    if (!Exists()) return;
    TFileName moved;
    moved.Assign(*target);
    moved.name = target->GetName(false);
    moved.kind = target->GetKind();
    moved.folder = folder;
    if (!platform::RenameNoReplace(GetFullName().GetPtr(), moved.GetFullName().GetPtr())) return;
    name = moved.name;
    kind = moved.kind;
    spelling = moved.spelling;
  }

  void Execute(TStr arguments) override {
    std::vector<std::string> argv = {GetFullName().GetPtr()};
    if (!arguments.IsEmpty()) argv.push_back(arguments.GetPtr());
    platform::SpawnDetached(argv);
  }

  TInOut& Read(TInOut& stream) override {
    TStr f, n;
    int32_t k = 0;
    stream >> f;
    stream >> n;
    stream >> k;
    SetFolder(f);
    SplitExtensionSpelt(n, name, kind, spelling);
    if (kind == kFileKindNone && k >= 1 && k <= 14) kind = k;
    return stream;
  }

  TInOut& Write(TInOut& stream) override {
    stream << GetFolder();
    stream << GetName(true);
    stream << kind;
    return stream;
  }

 private:
  TStr ExtensionOf(FileKind k) const {
    if (k < 0 || k >= kFileKindCount) return TStr();
    if (!spelling.IsEmpty()) {
      TStr lower = spelling;
      lower.ToLower();
      if (lower == TStr(kFileKindExtensions[k])) return spelling;
    }
    return kFileKindExtensions[k];
  }

  bool Ask(bool save, const TStr& title, IFileName* source, FileKind filterKind, void* owner) {
    platform::FileDialogRequest request;
    request.save = save;
    request.owner = owner;
    request.title = title.GetPtr();
    bool fromSource = source && (!save || folder.IsEmpty());
    request.initialFolder = (fromSource ? source->GetFolder() : folder).GetPtr();
    if (kind == kFileKindNone && source) {
      kind = source->GetKind();
      request.initialName = GetName(true).GetPtr();
      kind = kFileKindNone;
    } else {
      request.initialName = GetName(true).GetPtr();
    }
    if (filterKind >= 0 && filterKind < kFileKindCount) {
      const char* const* list = kFileDialogFilters[filterKind];
      for (int i = 0; list[i][0] && list[i + 1][0]; i += 2)
        request.filters.push_back({list[i], list[i + 1]});
      if (save) request.defaultExtension = kFileKindExtensions[filterKind];
    }
    std::optional<std::string> chosen = platform::ActiveFileDialog().Ask(request);
    if (!chosen) return false;
    ParseFullNameSpelt(chosen->c_str(), folder, name, kind, spelling);
    if (source) source->TakeFolder(this);
    return true;
  }

  TStr folder;
  TStr name;
  FileKind kind;
  void* memory;
  uint32_t memorySize;
  TStr spelling;  // the recognised extension as it was found, empty when none was
};

IFileName* gProgramFolder = nullptr;
IFileName* gTempFolder = nullptr;

// The two folders live as long as the module, which stays loaded until the process ends; they
// go with its static objects, so that leak checks find nothing left.
struct TFolderReleaser {
  ~TFolderReleaser() {
    if (gProgramFolder) gProgramFolder->Destroy();
    if (gTempFolder) gTempFolder->Destroy();
    gProgramFolder = gTempFolder = nullptr;
  }
} gFolderReleaser;

// Makes a shared folder name on first use, once, whichever instance's thread asks first; a
// failed attempt leaves nothing and is tried again by the next caller.
template <class Path>
IFileName* MadeOnce(std::once_flag& once, IFileName*& folder, Path path) {
  std::call_once(once, [&] {
    IFileName* made = NewFileName();
    try {
      const std::string where = path();
      if (!where.empty()) made->SetFolder(where.c_str());
    } catch (...) {
      made->Destroy();
      throw;
    }
    folder = made;
  });
  return folder;
}

}  // namespace

IFileName* NewFileName() {
  return CoreNew<TFileName>();
}

IFileName* ToFileName(IBase* object) {
  return dynamic_cast<IFileName*>(object);
}

void ParseFullName(TStr text, TStr& folder, TStr& name, FileKind& kind) {
  TStr spelling;
  ParseFullNameSpelt(text, folder, name, kind, spelling);
}

void SplitExtension(TStr text, TStr& name, FileKind& kind) {
  TStr spelling;
  SplitExtensionSpelt(text, name, kind, spelling);
}

bool IsSoundFile(IFileName* name) {
  if (!name || !platform::IsRegularFile(name->GetFullName().GetPtr())) return false;
  EPtr<IFile> file;
  file.Get()->OpenRead(name);
  file.Get()->SetSwapBytes(0);
  int32_t version = 0;
  *file.Get() >> version;
  return !file.Get()->ReadFailed() && version == 255;
}

IFileName* ProgramFolder() {
  static std::once_flag once;
  return MadeOnce(once, gProgramFolder, [] {
    std::string path = platform::ModulePath();
    size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
  });
}

IFileName* TempFolder() {
  static std::once_flag once;
  return MadeOnce(once, gTempFolder, [] { return platform::TempFolderPath(); });
}

void SetProgramFolder(TStr folder) {
  if (gProgramFolder) gProgramFolder->SetFolder(folder);
}
