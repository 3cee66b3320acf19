// File names: a folder, a name without extension, a file kind and an optional memory block;
// parsing and composing paths ("/" is written and read, and on Windows "\" is read too), the
// file-system operations on a name, the open and save dialogs, and the well-known folders.
#pragma once

#include <cstdint>

#include "core/tbase.h"
#include "core/tinout.h"
#include "core/tstr.h"

typedef int32_t FileKind;

enum : FileKind {
  kFileKindNone = 0,
  kFileKindWave = 4,
  kFileKindAiff = 5,
  kFileKindMidi = 7,
  kFileKindProgram = 9,
  kFileKindBank = 10,
  kFileKindFile = 11,
  kFileKindAll = 12,
  kFileKindTuning = 13,
  kFileKindExe = 14,
  kFileKindSoundFile = 15,
  kFileKindAudio = 17,
  kFileKindAnyFile = 19,
  kFileKindCount = 20,
};

// Extension without the dot per kind, empty where the kind has none.
extern const char* const kFileKindExtensions[kFileKindCount];
// Per kind: description, pattern, description, pattern, ..., closed by an empty string.
extern const char* const* const kFileDialogFilters[kFileKindCount];

class IFileName : public virtual IBase {
 public:
  virtual TStr GetFolder() const = 0;
  virtual void SetFolder(TStr folder) = 0;
  virtual TStr GetName(bool withExtension) const = 0;
  virtual void SetName(TStr name) = 0;
  virtual FileKind GetKind() = 0;
  virtual void SetKind(FileKind kind) = 0;
  virtual TStr GetFullName() const = 0;
  virtual void SetFullName(TStr fullName) = 0;
  virtual void TakeFolder(IFileName* other) = 0;
  virtual void SetMemory(void* memory, uint32_t size) = 0;
  virtual bool GetMemory(void*& memory, uint32_t& size) const = 0;
  // Owner is the native parent window or null. True when the user chose a file.
  virtual bool AskOpen(TStr title, IFileName* folderSource, FileKind filterKind, void* owner) = 0;
  virtual bool AskSave(TStr title, IFileName* folderSource, FileKind filterKind, void* owner) = 0;
  virtual bool Exists() const = 0;
  virtual bool TestFolder() const = 0;
  virtual void Delete() = 0;
  // Renames within the own folder, never over an existing file; the name changes only when the
  // file moved.
  virtual void Rename(IFileName* target) = 0;
  virtual void Execute(TStr arguments) = 0;
  virtual TInOut& Read(TInOut& stream) = 0;
  virtual TInOut& Write(TInOut& stream) = 0;
};

IFileName* NewFileName();
IFileName* ToFileName(IBase* object);
inline IFileName* NewObjectOf(IFileName*) {
  return NewFileName();
}

void ParseFullName(TStr text, TStr& folder, TStr& name, FileKind& kind);
// Recognises the extensions of kinds 9..13 in any case; the name keeps the text before the dot.
void SplitExtension(TStr text, TStr& name, FileKind& kind);
// True for an existing regular file whose first 32-bit word is 255.
bool IsSoundFile(IFileName* name);

// The folder that holds the module; made on first use and never freed.
IFileName* ProgramFolder();
IFileName* TempFolder();
void SetProgramFolder(TStr folder);
