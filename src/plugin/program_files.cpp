// Program files behind the load and save buttons and the vendor commands, the default file
// "def.z8a" found at start-up, and the microtuning file dialog. A save writes a temporary file
// beside the target and renames it over the target only when every write succeeded, so a failed
// save never destroys the old file. Core file errors are caught here and reported with the
// operation's own message.
#include <cmath>
#include <cstdio>

#include "core/ifile.h"
#include "core/ifilename.h"
#include "core/registry.h"
#include "core/tbase.h"
#include "platform/disk_file.h"
#include "platform/paths.h"
#include "plugin/controller_map.h"
#include "plugin/program_messages.h"
#include "plugin/tuning_file.h"
#include "plugin/z8.h"
#include "synth/whole_change.h"

namespace {

constexpr const char* kDefaultFolderName = "Zel88fx";
constexpr const char* kDefaultFileName = "def";  // with the kind of 512 programs: "def.z8a"
constexpr const char* kDefaultFolderSetting = "Zel88fx";
constexpr const char* kCautionText =
    "Caution !\nAll edited parameters are not saved in a program !\nIf you continue all "
    "temporary changes will be lost !";
constexpr const char* kNoDefaultText =
    "Zel-88 cannot find the default file def.z8a\nPlease locate the file in order to use the "
    "default presets";
constexpr const char* kLocateTitle = "Please Locate def.z8a !";

// Reads a program file into the programs; a core file error counts as a refusal.
bool LoadProgramFile(Z8& z8, IFileName* name) {
  try {
    EPtr<IFile> file;
    return z8.LoadFromStream(*file.Get(), name, false);
  } catch (const TCoreError&) {
    return false;
  }
}

TStr DefaultFolder(const TStr& moduleFolder) {
  return platform::JoinPath(moduleFolder.GetPtr(), kDefaultFolderName).c_str();
}

void NameDefaultFile(IFileName* name, const TStr& folder) {
  name->SetFolder(folder);
  name->SetName(kDefaultFileName);
  name->SetKind(kFileKindAll);
}

// The records a file of a program kind covers, from the program position.
bool RangeForKind(const Z8& z8, FileKind kind, int32_t& first, int32_t& count) {
  const int32_t bank = z8.selBank, group = z8.selGroup, number = z8.selNumber;
  switch (kind) {
    case kFileKindProgram:
      first = bank * 64 + group * 8 + number;
      count = 1;
      return true;
    case kFileKindBank:
      first = bank * 64 + group * 8;
      count = 8;
      return true;
    case kFileKindFile:
      first = bank * 64;
      count = 64;
      return true;
    case kFileKindAll:
      first = 0;
      count = kNumPrograms;
      return true;
    default:
      return false;
  }
}

// Writes the range to a temporary file in the target's folder, then renames it over the target.
bool WriteProgramFile(Z8& z8, IFileName* target, int32_t first, int32_t count) {
  EPtr<IFileName> temp;
  temp->SetFolder(target->GetFolder());
  temp->SetName(TStr(".") + target->GetName(true) + ".saving");
  temp->SetKind(kFileKindNone);
  bool written = false;
  try {
    EPtr<IFile> file;
    written = z8.WritePrograms(*file.Get(), temp.Get(), first, count, false);
    file->Close();
    if (written && !file->WriteFailed()) {
      written = platform::MoveOver(temp->GetFullName().GetPtr(), target->GetFullName().GetPtr());
    } else {
      written = false;
    }
  } catch (const TCoreError&) {
    written = false;
  }
  if (!written) {
    try {
      temp->Delete();
    } catch (const TCoreError&) {
    }
  }
  return written;
}

int32_t SavePrograms(Z8& z8, FileKind filterKind) {
  if (z8.HasUiFlags(kUiProgramEdited) &&
      ShowProgramMessage(kCautionText, kMessageOkCancel) != kAnswerOk) {
    return 0;
  }
  EPtr<IFileName> name;
  if (!name->AskSave("Save", z8.lastFolder, filterKind, z8.editorWindow)) return 0;
  int32_t first = 0, count = 0;
  if (!RangeForKind(z8, name->GetKind(), first, count) ||
      !WriteProgramFile(z8, name.Get(), first, count)) {
    ShowProgramMessage(kSaveProgramFileFailed, kMessageWarning);
    return 0;
  }
  return 1;
}

}  // namespace

int32_t Z8::LoadProgramsWithDialog() {
  try {
    EPtr<IFileName> name;
    if (!name->AskOpen("Open", lastFolder, kFileKindSoundFile, editorWindow)) return 0;
    if (!LoadProgramFile(*this, name.Get())) {
      ShowProgramMessage(kLoadProgramFileFailed, kMessageWarning);
      return 0;
    }
    ReloadCurrentProgram();
    if (editorLink) editorLink->PostUpdate();
    return 1;
  } catch (...) {
    return 0;
  }
}

int32_t Z8::SaveProgramsWithDialog() {
  try {
    return SavePrograms(*this, kFileKindSoundFile);
  } catch (...) {
    return 0;
  }
}

int32_t Z8::SaveProgramsAs(int32_t kind) {
  try {
    if (kind < kFileKindProgram || kind > kFileKindAll) return 0;
    return SavePrograms(*this, kind);
  } catch (...) {
    return 0;
  }
}

void Z8::LoadDefaultFile() {
  try {
    // Taken before the locate dialog, which moves the folder of its folder source.
    const TStr moduleFolder = ProgramFolder()->GetFolder();
    TStr folder = RegistryReadStr(kDefaultFolderSetting, "");
    if (folder.IsEmpty()) folder = DefaultFolder(moduleFolder);
    if (lastFolder) lastFolder->SetFolder(folder);
    EPtr<IFileName> name;
    NameDefaultFile(name.Get(), folder);
    if (name->Exists()) {
      if (!LoadProgramFile(*this, name.Get())) {
        ShowProgramMessage(kLoadDefaultFileFailed, kMessageWarning);
      }
      return;
    }

    ShowProgramMessage(kNoDefaultText, kMessageWarning);
    // A copy of the program folder, so that the shared one keeps naming the module's folder.
    EPtr<IFileName> folderSource;
    folderSource->SetFolder(moduleFolder);
    EPtr<IFileName> chosen;
    if (!chosen->AskOpen(kLocateTitle, folderSource.Get(), kFileKindAnyFile, nullptr)) return;
    if (LoadProgramFile(*this, chosen.Get())) {
      RegistryWriteStr(kDefaultFolderSetting, chosen->GetFolder());
      return;
    }
    folder = DefaultFolder(moduleFolder);
    if (lastFolder) lastFolder->SetFolder(folder);
    NameDefaultFile(name.Get(), folder);
    if (!name->Exists()) return;
    if (LoadProgramFile(*this, name.Get())) {
      RegistryWriteStr(kDefaultFolderSetting, folder);
    } else {
      ShowProgramMessage(kLoadDefaultFileFailed, kMessageWarning);
    }
  } catch (...) {
    // Construction carries on with the programs as they are.
  }
}

int32_t Z8::LoadTuningFile() {
  try {
    EPtr<IFileName> name;
    if (!name->AskOpen("Open", lastFolder, kFileKindTuning, editorWindow)) return 1;
    double offsets[kNumPitchClasses] = {};
    const int32_t r = ReadTuneMapFile(name->GetFullName().GetPtr(), "ZEL88TUNEMAP", offsets);
    if (r < kTextFileSyntaxError) {
      ShowProgramMessage(Format("Error at line %d", kTextFileSyntaxError - r).GetPtr(),
                         kMessageNote);
    } else if (r != 0) {
      ShowProgramMessage(
          Format("Could not load Zel-88 Microtuning File ! ErrorCode: %d", r).GetPtr(),
          kMessageNote);
      return 0;
    }
    Z8WholeChange change(*this);
    for (int32_t i = 0; i < kNumPitchClasses; ++i) {
      const float semitones = static_cast<float>(offsets[i]);
      if (std::isfinite(semitones)) SetNoteClassTuning(i, semitones);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}
