// The memory file: a typed stream over a block of memory, read in place from a file name's
// block or written into an own buffer that grows in steps of 100000 bytes and is published
// through the memory file's own file name.
#pragma once

#include <cstdint>

#include "core/ifilename.h"
#include "core/tbase.h"
#include "core/tinout.h"

class IMemoryFile : public virtual TInOut, public virtual IBase {
 public:
  static constexpr uint32_t kBlockSize = 100000;

  virtual bool OpenRead(IFileName* name) = 0;
  virtual bool OpenWrite(IFileName* name) = 0;
  virtual bool OpenReadWrite(IFileName* name) = 0;  // always false
  virtual void Close() = 0;
  virtual TStr GetName() = 0;  // always empty
  virtual uint32_t GetPosition() = 0;
  virtual bool SetPosition(uint32_t offset) = 0;
  virtual bool IsOpen() = 0;
  virtual IFileName* GetFileName() = 0;
};

IMemoryFile* NewMemoryFile();
IMemoryFile* ToMemoryFile(IBase* object);
inline IMemoryFile* NewObjectOf(IMemoryFile*) {
  return NewMemoryFile();
}
