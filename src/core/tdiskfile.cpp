// The disk file: opens with flock locks in place of share modes (a file open for writing is
// exclusive, one open for reading shares with readers), full reads and writes, 32-bit positions,
// and the five file errors naming the file.
#include <cstdint>

#include "core/ifile.h"
#include "platform/disk_file.h"

TMessage gOpenErrorMessage("Cannot open file $1.");
TMessage gCloseErrorMessage("Cannot close file $1.");
TMessage gAccessErrorMessage("Error while accessing file $1.");
TMessage gReadErrorMessage("Error while reading file $1.");
TMessage gWriteErrorMessage("Error while writing file $1.");

namespace {

class TKolvarFile : public TBase, public virtual IFile {
 public:
  TKolvarFile() : handle(-1) {}

  ~TKolvarFile() override {
    CleanupQuietly([this] { Close(); });
  }

  bool OpenRead(IFileName* name) override { return Open(name, platform::OpenMode::Read); }
  bool OpenWrite(IFileName* name) override { return Open(name, platform::OpenMode::Write); }
  bool OpenReadWrite(IFileName* name) override { return Open(name, platform::OpenMode::ReadWrite); }

  void Close() override {
    if (handle < 0) return;
    int fd = handle;
    handle = -1;  // the descriptor is gone whatever close answers
    if (!platform::CloseFile(fd)) Raise(gCloseErrorMessage);
  }

  TStr GetName() override { return fileName.Get()->GetFullName(); }

  uint32_t GetPosition() override {
    int64_t at = handle < 0 ? -1 : platform::Tell(handle);
    if (at < 0 || at > static_cast<int64_t>(UINT32_MAX) - 1) Raise(gAccessErrorMessage);
    return static_cast<uint32_t>(at);
  }

  void SetPosition(uint32_t offset) override {
    if (handle < 0 || offset == UINT32_MAX || !platform::SeekTo(handle, offset))
      Raise(gAccessErrorMessage);
  }

  bool IsOpen() override { return handle >= 0; }

  IFileName* GetFileName() override { return fileName.Get(); }

  uint32_t GetBytes(void* p, uint32_t n) override {
    long got = handle < 0 ? -1 : platform::ReadFully(handle, p, n);
    if (got < 0) Raise(gReadErrorMessage);
    return static_cast<uint32_t>(got);
  }

  void PutBytes(const void* p, uint32_t n) override {
    if (handle < 0 || !platform::WriteFully(handle, p, n)) Raise(gWriteErrorMessage);
  }

 private:
  bool Open(IFileName* name, platform::OpenMode mode) {
    Close();
    int fd = platform::OpenLocked(name->GetFullName().GetPtr(), mode);
    if (fd < 0) {
      gOpenErrorMessage.SetArg(1, name->GetFullName());
      Throw(&gOpenErrorMessage);
    }
    handle = fd;
    ClearFailures();
    *static_cast<IBase*>(fileName.Get()) = *name;
    return true;
  }

  [[noreturn]] void Raise(TMessage& message) {
    message.SetArg(1, fileName.Get()->GetFullName());
    Throw(&message);
  }

  int handle;
  EPtr<IFileName> fileName;
};

}  // namespace

IFile* NewFile() {
  return CoreNew<TKolvarFile>();
}

IFile* ToFile(IBase* object) {
  return dynamic_cast<IFile*>(object);
}
