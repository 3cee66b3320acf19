// The disk file: a typed stream over a file of the system, opened on a file name, with the five
// file errors that name the file.
#pragma once

#include <cstdint>

#include "core/ifilename.h"
#include "core/tbase.h"
#include "core/tinout.h"
#include "core/tmessage.h"

class IFile : public virtual TInOut, public virtual IBase {
 public:
  // Existing file; others may read it at the same time but not write it.
  virtual bool OpenRead(IFileName* name) = 0;
  // Created or emptied; exclusive.
  virtual bool OpenWrite(IFileName* name) = 0;
  // Created or kept with its contents; exclusive.
  virtual bool OpenReadWrite(IFileName* name) = 0;
  virtual void Close() = 0;
  virtual TStr GetName() = 0;
  virtual uint32_t GetPosition() = 0;
  virtual void SetPosition(uint32_t offset) = 0;
  virtual bool IsOpen() = 0;
  virtual IFileName* GetFileName() = 0;
};

IFile* NewFile();
IFile* ToFile(IBase* object);
inline IFile* NewObjectOf(IFile*) {
  return NewFile();
}

extern TMessage gOpenErrorMessage;    // "Cannot open file $1."
extern TMessage gCloseErrorMessage;   // "Cannot close file $1."
extern TMessage gAccessErrorMessage;  // "Error while accessing file $1."
extern TMessage gReadErrorMessage;    // "Error while reading file $1."
extern TMessage gWriteErrorMessage;   // "Error while writing file $1."
