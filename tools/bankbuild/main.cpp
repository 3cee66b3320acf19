// Writes the factory bank "def.z8a" from the preset texts, through the plug-in's own program-set
// writer. Usage: z8bankbuild <presets folder> <output file>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ifile.h"
#include "core/ifilename.h"
#include "core/tbase.h"
#include "plugin/file_header.h"
#include "plugin/preset_text.h"
#include "plugin/program_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: z8bankbuild <presets folder> <output file>\n");
    return 2;
  }
  std::vector<Z8PresetProgram> bank;
  std::string error;
  if (!BuildFactoryBank(argv[1], bank, error)) {
    std::fprintf(stderr, "z8bankbuild: %s\n", error.c_str());
    return 1;
  }
  const std::string output = argv[2];
  const std::string temp = output + ".part";
  try {
    std::vector<Z8Program> records(kNumPrograms);
    StorePresetPrograms(bank, records.data());
    EPtr<IFileName> name;
    name->SetFullName(temp.c_str());
    EPtr<IFile> file;
    file->OpenWrite(name.Get());
    WriteFileHeader(*file.Get());
    WriteProgramSet(*file.Get(), records.data(), kNumPrograms, false);
    file->Close();
  } catch (const TCoreError&) {
    std::fprintf(
        stderr, "z8bankbuild: %s\n",
        gPendingError ? gPendingError.load()->GetText().GetPtr() : "cannot write the bank");
    std::remove(temp.c_str());
    return 1;
  }
  // Replaces an older bank on every system (the C runtime's rename doesn't on Windows).
  std::error_code failed;
  std::filesystem::rename(temp, output, failed);
  if (failed) {
    std::fprintf(stderr, "z8bankbuild: cannot write %s\n", output.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
