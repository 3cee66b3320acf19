// The memory file: reads a borrowed block in place, writes into an own buffer that grows by
// 100000-byte blocks and is published through the own file name. A growth that fails leaves a
// sticky write failure and the name showing the last completed step; closing withdraws a
// published own buffer; positioning past the end fills the gap with zeros.
#include <cstring>
#include <new>

#include "core/imemoryfile.h"

namespace {

enum : int32_t { kModeRead = 0, kModeWrite = 1, kModeClosed = 3 };

class TMemoryFile : public TBase, public virtual IMemoryFile {
 public:
  TMemoryFile()
      : position(0),
        blockCount(0),
        buffer(nullptr),
        ownsBuffer(0),
        capacity(0),
        size(0),
        mode(kModeClosed) {}

  ~TMemoryFile() override {
    CleanupQuietly([this] { Close(); });
  }

  bool OpenRead(IFileName* name) override {
    Close();
    ownsBuffer = 0;
    position = 0;
    void* block = nullptr;
    uint32_t blockSize = 0;
    if (!name->GetMemory(block, blockSize)) return false;
    buffer = static_cast<unsigned char*>(block);
    capacity = blockSize;
    *static_cast<IBase*>(fileName.Get()) = *name;
    size = capacity;
    mode = kModeRead;
    ClearFailures();
    return true;
  }

  bool OpenWrite(IFileName* name) override {
    Close();
    position = 0;
    unsigned char* first = new (std::nothrow) unsigned char[kBlockSize];
    if (!first) {
      ShowOutOfMemory();
      return false;
    }
    buffer = first;
    ownsBuffer = 1;
    capacity = kBlockSize;
    blockCount = 1;
    size = 0;
    name->SetMemory(buffer, kBlockSize);
    *static_cast<IBase*>(fileName.Get()) = *name;
    mode = kModeWrite;
    ClearFailures();
    return true;
  }

  bool OpenReadWrite(IFileName*) override { return false; }

  void Close() override {
    if (ownsBuffer == 1 && buffer) {
      // The published block is about to be freed: nobody may find it through the name.
      void* published = nullptr;
      uint32_t publishedSize = 0;
      if (fileName.Get()->GetMemory(published, publishedSize) && published == buffer)
        fileName.Get()->SetMemory(nullptr, 0);
      delete[] buffer;
    }
    buffer = nullptr;
    ownsBuffer = 0;
    blockCount = 0;
    capacity = 0;
    size = 0;
    position = 0;
    mode = kModeClosed;
  }

  TStr GetName() override { return TStr(); }

  uint32_t GetPosition() override { return position; }

  bool SetPosition(uint32_t offset) override {
    if (offset <= capacity) {
      MoveTo(offset);
      return true;
    }
    if (mode != kModeWrite) return false;
    if (!GrowTo(offset)) return false;
    MoveTo(offset);
    Publish();
    return true;
  }

  bool IsOpen() override { return buffer != nullptr; }

  IFileName* GetFileName() override { return fileName.Get(); }

  void PutBytes(const void* p, uint32_t n) override {
    if (mode != kModeWrite) return;
    if (n > UINT32_MAX - position || !GrowTo(position + n)) return;
    std::memcpy(buffer + position, p, n);
    position += n;
    if (position > size) size = position;
    Publish();
  }

  uint32_t GetBytes(void* p, uint32_t n) override {
    if (mode != kModeRead) return 0;
    uint32_t k = n < size - position ? n : size - position;
    std::memcpy(p, buffer + position, k);
    position += k;
    return k;
  }

 private:
  // Moves within the buffer; in write mode the bytes between the old end and the new position
  // become zeros.
  void MoveTo(uint32_t offset) {
    if (offset > size) {
      if (mode == kModeWrite) std::memset(buffer + size, 0, offset - size);
      size = offset;
    }
    position = offset;
  }

  // Grows by one block per step until the buffer holds needed bytes; on failure shows the
  // out-of-memory box, keeps the last completed step and marks the write failure.
  bool GrowTo(uint32_t needed) {
    if (capacity >= needed) return true;
    uint64_t blocksNeeded = (static_cast<uint64_t>(needed) + kBlockSize - 1) / kBlockSize;
    if (blocksNeeded * kBlockSize > UINT32_MAX) {
      // No buffer of whole blocks with 32-bit offsets can hold it.
      SetWriteFailed();
      ShowOutOfMemory();
      return false;
    }
    while (capacity < needed) {
      uint64_t next = (static_cast<uint64_t>(blockCount) + 1) * kBlockSize;
      unsigned char* grown = next > UINT32_MAX ? nullptr : new (std::nothrow) unsigned char[next];
      if (!grown) {
        SetWriteFailed();
        ShowOutOfMemory();
        return false;
      }
      std::memcpy(grown, buffer, capacity);
      ReplaceBuffer(grown);
      blockCount += 1;
      capacity = static_cast<uint32_t>(next);
    }
    return true;
  }

  void Publish() { fileName.Get()->SetMemory(buffer, size); }

  // Frees the buffer for its grown copy. A name that showed the old buffer shows the copy from
  // now on, so that a growth that fails later never leaves it showing a freed block.
  void ReplaceBuffer(unsigned char* grown) {
    void* shown = nullptr;
    uint32_t shownSize = 0;
    const bool moved = fileName.Get()->GetMemory(shown, shownSize) && shown == buffer;
    delete[] buffer;
    buffer = grown;
    if (moved) fileName.Get()->SetMemory(buffer, shownSize);
  }

  EPtr<IFileName> fileName;
  uint32_t position;
  uint32_t blockCount;
  unsigned char* buffer;
  int32_t ownsBuffer;
  uint32_t capacity;
  uint32_t size;
  int32_t mode;
};

}  // namespace

IMemoryFile* NewMemoryFile() {
  return CoreNew<TMemoryFile>();
}

IMemoryFile* ToMemoryFile(IBase* object) {
  return dynamic_cast<IMemoryFile*>(object);
}
