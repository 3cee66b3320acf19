// The disk file: opens with flock locks in place of share modes (a file open for writing is
// exclusive, one open for reading shares with readers), full reads and writes, 32-bit positions,
// and the five file errors naming the file. A file opened for reading is read ahead in large
// blocks: the typed stream asks for a few bytes at a time, and a program file of 512 programs
// would otherwise cost thousands of system reads.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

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
    DropReadAhead();
    if (handle < 0) return;
    int fd = handle;
    handle = -1;  // the descriptor is gone whatever close answers
    if (!platform::CloseFile(fd)) Raise(gCloseErrorMessage);
  }

  TStr GetName() override { return fileName.Get()->GetFullName(); }

  uint32_t GetPosition() override {
    int64_t at = handle < 0 ? -1 : platform::Tell(handle);
    if (at >= 0) at -= aheadEnd - aheadAt;  // read from the system, not yet by the caller
    if (at < 0 || at > static_cast<int64_t>(UINT32_MAX) - 1) Raise(gAccessErrorMessage);
    return static_cast<uint32_t>(at);
  }

  void SetPosition(uint32_t offset) override {
    aheadAt = aheadEnd = 0;
    if (handle < 0 || offset == UINT32_MAX || !platform::SeekTo(handle, offset))
      Raise(gAccessErrorMessage);
  }

  bool IsOpen() override { return handle >= 0; }

  IFileName* GetFileName() override { return fileName.Get(); }

  uint32_t GetBytes(void* p, uint32_t n) override {
    if (!ahead) {
      long got = handle < 0 ? -1 : platform::ReadFully(handle, p, n);
      if (got < 0) Raise(gReadErrorMessage);
      return static_cast<uint32_t>(got);
    }
    char* to = static_cast<char*>(p);
    uint32_t done = 0;
    while (done < n) {
      if (aheadAt == aheadEnd) {
        // A transfer larger than the block goes straight to the caller.
        if (n - done >= kReadAhead) {
          long got = platform::ReadFully(handle, to + done, n - done);
          if (got < 0) Raise(gReadErrorMessage);
          done += static_cast<uint32_t>(got);
          break;
        }
        long got = platform::ReadFully(handle, ahead.get(), kReadAhead);
        if (got < 0) Raise(gReadErrorMessage);
        aheadAt = 0;
        aheadEnd = static_cast<uint32_t>(got);
        if (got == 0) break;  // the end of the file
      }
      const uint32_t take = std::min(n - done, aheadEnd - aheadAt);
      memcpy(to + done, ahead.get() + aheadAt, take);
      aheadAt += take;
      done += take;
    }
    return done;
  }

  void PutBytes(const void* p, uint32_t n) override {
    DropReadAhead();
    if (handle < 0 || !platform::WriteFully(handle, p, n)) Raise(gWriteErrorMessage);
  }

 private:
  static constexpr uint32_t kReadAhead = 64 * 1024;

  bool Open(IFileName* name, platform::OpenMode mode) {
    Close();
    int fd = platform::OpenLocked(name->GetFullName().GetPtr(), mode);
    if (fd < 0) {
      gOpenErrorMessage.SetArg(1, name->GetFullName());
      Throw(&gOpenErrorMessage);
    }
    handle = fd;
    // Without the block (no memory for it) every read goes to the system, as it may.
    if (mode == platform::OpenMode::Read) ahead.reset(new (std::nothrow) char[kReadAhead]);
    ClearFailures();
    *static_cast<IBase*>(fileName.Get()) = *name;
    return true;
  }

  // Forgets the block read ahead, moving the system's position back to the caller's, so that
  // a write (which fails on a file open for reading) or a close starts from a plain file.
  void DropReadAhead() {
    if (handle >= 0 && aheadEnd > aheadAt) {
      const int64_t at = platform::Tell(handle);
      if (at >= 0) platform::SeekTo(handle, at - (aheadEnd - aheadAt));
    }
    aheadAt = aheadEnd = 0;
    ahead.reset();
  }

  [[noreturn]] void Raise(TMessage& message) {
    message.SetArg(1, fileName.Get()->GetFullName());
    Throw(&message);
  }

  int handle;
  EPtr<IFileName> fileName;
  std::unique_ptr<char[]> ahead;  // the block read ahead; only while open for reading
  uint32_t aheadAt = 0;           // the caller's next byte in it
  uint32_t aheadEnd = 0;          // the bytes it holds
};

}  // namespace

IFile* NewFile() {
  return CoreNew<TKolvarFile>();
}

IFile* ToFile(IBase* object) {
  return dynamic_cast<IFile*>(object);
}
