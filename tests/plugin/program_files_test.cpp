// Program files through the dialogs (answered by the fake), the saved ranges, the caution box,
// safe saving, reloading after a load, the default file's search order and the tuning dialog.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/ifile.h"
#include "core/ifilename.h"
#include "plugin/file_header.h"
#include "plugin/program_set.h"
#include "program_test_support.h"

namespace z8test {
namespace {

namespace fs = std::filesystem;

// Writes a file of 512 programs all named name (or garbage when name is null).
void WriteBank(const std::string& path, const char* name) {
  fs::create_directories(fs::path(path).parent_path());
  if (!name) {
    std::ofstream(path, std::ios::binary) << "not a program file";
    return;
  }
  std::vector<Z8Program> records(kNumPrograms);
  for (Z8Program& r : records) std::strcpy(r.name, name);
  EPtr<IFileName> file;
  file->SetFullName(path.c_str());
  EPtr<IFile> out;
  out->OpenWrite(file.Get());
  WriteFileHeader(*out.Get());
  WriteProgramSet(*out.Get(), records.data(), kNumPrograms, false);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ProgramFilesTest : public PluginTest {
 protected:
  ProgramFilesTest() {
    ProgramFolder();
    savedModuleFolder = ProgramFolder()->GetFolder().GetPtr();
    SetProgramFolder(module.Path().c_str());
  }
  ~ProgramFilesTest() override { SetProgramFolder(savedModuleFolder.c_str()); }

  std::string Setting() { return RegistryReadStr("Zel88fx", "<none>").GetPtr(); }

  TempFolder module;  // stands for the folder that holds the plug-in module
  TempFolder files;
  std::string savedModuleFolder;
};

TEST_F(ProgramFilesTest, EachKindSavesItsRangeAndLoadsAtThePosition) {
  struct Case {
    FileKind kind;
    const char* file;
    int32_t savedFirst, count;  // from bank 2, group 3, number 4
    int32_t loadedFirst;        // at bank 4, group 5, number 4
  };
  const Case cases[] = {
      {kFileKindProgram, "one.z8p", 156, 1, 300},
      {kFileKindBank, "eight.z8b", 152, 8, 296},
      {kFileKindFile, "many.z8f", 128, 64, 256},
      {kFileKindAll, "all.z8a", 0, 512, 0},
  };
  auto from = MakePlugin();
  auto to = MakePlugin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FillPrograms(*from, 0.25f);
    FillPrograms(*to, 0.75f);
    from->setProgram(156);
    to->setProgram(300);
    dialogs.requests.clear();
    dialogs.answers = {files / c.file};
    ASSERT_EQ(from->SaveProgramsAs(c.kind), 1);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].title, "Save");
    EXPECT_EQ(dialogs.requests[0].defaultExtension, kFileKindExtensions[c.kind]);

    dialogs.answers = {files / c.file};
    ASSERT_EQ(to->LoadProgramsWithDialog(), 1);
    EXPECT_EQ(dialogs.requests.back().title, "Open");
    for (int32_t k = 0; k < c.count; ++k) {
      const Z8Program& saved = from->programs[c.savedFirst + k];
      const Z8Program& loaded = to->programs[c.loadedFirst + k];
      ASSERT_STREQ(loaded.name, saved.name);
      ASSERT_EQ(loaded.voices, saved.voices);
      for (int32_t i = 0; i < kNumStoredParams; ++i) {
        if (!StoredInFiles(i)) continue;
        ASSERT_EQ(loaded.values[i], DequantiseValue(QuantiseValue(saved.values[i])));
      }
    }
    if (c.count < kNumPrograms) {
      EXPECT_STRNE(to->programs[c.loadedFirst + c.count].name,
                   from->programs[c.savedFirst + c.count].name);
    }
    EXPECT_TRUE(boxes.shown.empty());
  }
  EXPECT_EQ(FolderEntries(files.Path()),
            (std::vector<std::string>{"all.z8a", "eight.z8b", "many.z8f", "one.z8p"}));
}

TEST_F(ProgramFilesTest, SaveRefusals) {
  auto z8 = MakePlugin();
  // A name of no program kind writes nothing.
  dialogs.answers = {files / "notes.txt"};
  EXPECT_EQ(z8->SaveProgramsWithDialog(), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Could not save Zel-88 Program File !"});
  EXPECT_TRUE(FolderEntries(files.Path()).empty());

  // Unstored edits: the caution box; Cancel saves nothing and opens no dialog.
  boxes.shown.clear();
  dialogs.requests.clear();
  z8->SetUiFlags(kUiProgramEdited);
  boxes.answers = {platform::BoxAnswer::Cancel};
  EXPECT_EQ(z8->SaveProgramsAs(kFileKindProgram), 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("Caution !\nAll edited parameters", 0), 0u);
  EXPECT_TRUE(dialogs.requests.empty());
  // OK goes on.
  boxes.answers = {platform::BoxAnswer::Ok};
  dialogs.answers = {files / "kept.z8p"};
  EXPECT_EQ(z8->SaveProgramsAs(kFileKindProgram), 1);
  // A cancelled dialog: no message.
  z8->ClearUiFlagBits(kUiProgramEdited);
  boxes.shown.clear();
  EXPECT_EQ(z8->SaveProgramsAs(kFileKindBank), 0);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProgramFilesTest, AFailedSaveKeepsTheOldFile) {
  auto z8 = MakePlugin();
  // The target can't be replaced (it is a folder with contents).
  fs::create_directories(files / "busy.z8a");
  std::ofstream(files / "busy.z8a/inside") << "old";
  dialogs.answers = {files / "busy.z8a"};
  EXPECT_EQ(z8->SaveProgramsAs(kFileKindAll), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Could not save Zel-88 Program File !"});
  EXPECT_EQ(FolderEntries(files.Path()), std::vector<std::string>{"busy.z8a"});
  EXPECT_TRUE(fs::exists(files / "busy.z8a/inside"));
  // A folder that doesn't exist.
  boxes.shown.clear();
  dialogs.answers = {files / "missing/x.z8p"};
  EXPECT_EQ(z8->SaveProgramsAs(kFileKindProgram), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Could not save Zel-88 Program File !"});
  // A good save replaces an old file and leaves nothing else behind.
  std::ofstream(files / "old.z8p") << "old contents";
  boxes.shown.clear();
  dialogs.answers = {files / "old.z8p"};
  EXPECT_EQ(z8->SaveProgramsAs(kFileKindProgram), 1);
  EXPECT_EQ(fs::file_size(files / "old.z8p"),
            5u + 8 + 4 + std::strlen(z8->programs[0].name) + 8 + 4 + 66 * 8);
  EXPECT_EQ(FolderEntries(files.Path()), (std::vector<std::string>{"busy.z8a", "old.z8p"}));
}

TEST_F(ProgramFilesTest, LoadReloadsTheCurrentProgramOnce) {
  auto z8 = MakePlugin();
  FillPrograms(*z8, 0.25f);
  z8->setProgram(5);
  dialogs.answers = {files / "five.z8p"};
  ASSERT_EQ(z8->SaveProgramsAs(kFileKindProgram), 1);
  z8->setParameter(14, 0.9f);  // an unstored edit
  z8->SetUiFlags(kUiProgramEdited | kUiSendAllOnProgram);
  QueuedMidi(*z8);
  dialogs.answers = {files / "five.z8p"};
  ASSERT_EQ(z8->LoadProgramsWithDialog(), 1);
  EXPECT_EQ(z8->getProgram(), 5);
  EXPECT_EQ(z8->paramValues[14], z8->programs[5].values[14]);
  // One program's controllers, not three programs' worth.
  const auto midi = QueuedMidi(*z8);
  ASSERT_EQ(midi.size(), static_cast<size_t>(kNumStoredParams));
  EXPECT_EQ(midi[14].data2, static_cast<int32_t>(z8->programs[5].values[14] * 127));
}

TEST_F(ProgramFilesTest, RefusedLoadsChangeNothing) {
  auto z8 = MakePlugin();
  FillPrograms(*z8, 0.25f);
  const std::string before = z8->programs[0].name;
  WriteBank(files / "bad.z8a", nullptr);
  fs::create_directories(files / "folder.z8a");
  for (const std::string& path : {files / "bad.z8a", files / "folder.z8a"}) {
    SCOPED_TRACE(path);
    boxes.shown.clear();
    dialogs.answers = {path};
    EXPECT_EQ(z8->LoadProgramsWithDialog(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Could not load Zel-88 Program File !"});
    EXPECT_EQ(z8->programs[0].name, before);
  }
  EXPECT_EQ(z8->LoadProgramsWithDialog(), 0);  // cancelled
}

TEST_F(ProgramFilesTest, DefaultFileSearchOrder) {
  const std::string caution =
      "Zel-88 cannot find the default file def.z8a\nPlease locate the file in order to use the "
      "default presets";
  const std::string refused = "Could not load Zel-88 Default File !";
  // Joined with the system's own separator, which is what the setting then holds.
#ifdef _WIN32
  const std::string moduleDefault = module.Path() + "\\Zel88fx";
#else
  const std::string moduleDefault = module.Path() + "/Zel88fx";
#endif
  struct Case {
    const char* what;
    const char* setting;      // folder under files, or null
    const char* settingBank;  // what def.z8a there holds (null: none)
    const char* moduleBank;   // what module/Zel88fx/def.z8a holds ("" none, "bad" garbage)
    const char* located;      // the locate dialog's answer under files, or null for cancel
    const char* locatedBank;
    const char* loaded;  // name of program 0 afterwards
    std::vector<std::string> boxes;
    std::string settingAfter;
    std::string lastFolder;
  };
  const std::vector<Case> cases = {
      {"module folder",
       nullptr,
       nullptr,
       "Module",
       nullptr,
       nullptr,
       "Module",
       {},
       "<none>",
       moduleDefault},
      {"setting first",
       "mine",
       "Mine",
       "Module",
       nullptr,
       nullptr,
       "Mine",
       {},
       files / "mine",
       files / "mine"},
      {"refused default",
       nullptr,
       nullptr,
       "bad",
       nullptr,
       nullptr,
       "empty ...",
       {refused},
       "<none>",
       moduleDefault},
      {"located elsewhere",
       nullptr,
       nullptr,
       "",
       "found/any.z8a",
       "Found",
       "Found",
       {caution},
       files / "found",
       moduleDefault},
      {"located not a bank",
       "gone",
       nullptr,
       "Module",
       "found/notes.txt",
       nullptr,
       "Module",
       {caution},
       moduleDefault,
       moduleDefault},
      {"nothing anywhere",
       nullptr,
       nullptr,
       "",
       nullptr,
       nullptr,
       "empty ...",
       {caution},
       "<none>",
       moduleDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(moduleDefault);
    fs::remove_all(files.Path() + "/mine");
    fs::remove_all(files.Path() + "/found");
    settings.keys.clear();
    RegistryOpen("Zel-88");
    if (c.setting) RegistryWriteStr("Zel88fx", (files / c.setting).c_str());
    if (c.setting && c.settingBank) WriteBank(files / c.setting + "/def.z8a", c.settingBank);
    if (std::string(c.moduleBank) == "bad") {
      WriteBank(moduleDefault + "/def.z8a", nullptr);
    } else if (*c.moduleBank) {
      WriteBank(moduleDefault + "/def.z8a", c.moduleBank);
    }
    if (c.located) {
      WriteBank(files / c.located, c.locatedBank);
      dialogs.answers = {files / c.located};
    } else {
      dialogs.answers.clear();
    }
    boxes.shown.clear();
    dialogs.requests.clear();
    Z8 z8(FakeHost);
    EXPECT_STREQ(z8.programs[0].name, c.loaded);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Setting(), c.settingAfter);
    EXPECT_EQ(std::string(z8.lastFolder->GetFolder().GetPtr()), c.lastFolder);
    if (!dialogs.requests.empty()) {
      EXPECT_EQ(dialogs.requests[0].title, "Please Locate def.z8a !");
      EXPECT_EQ(dialogs.requests[0].initialFolder, module.Path());
    }
    EXPECT_EQ(std::string(ProgramFolder()->GetFolder().GetPtr()), module.Path());
  }
}

TEST_F(ProgramFilesTest, TuningFileDialog) {
  auto z8 = MakePlugin();
  std::ofstream(files / "good.z8m") << "ZEL88TUNEMAP1\nC#=0.25\nA=-0.5\n";
  std::ofstream(files / "bad.z8m") << "ZEL88TUNEMAP1\nC=0\nD=0\nE=0\nF=0\nG=0\nwhat\n";
  dialogs.answers = {files / "good.z8m"};
  EXPECT_EQ(z8->LoadTuningFile(), 1);
  EXPECT_EQ(z8->engine->noteClassTuning[1], 0.25f);
  EXPECT_EQ(z8->engine->noteClassTuning[9], -0.5f);
  EXPECT_TRUE(boxes.shown.empty());

  dialogs.answers = {files / "bad.z8m"};
  EXPECT_EQ(z8->LoadTuningFile(), 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error at line 7"});
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(z8->engine->noteClassTuning[i], 0.0f);

  boxes.shown.clear();
  z8->SetNoteClassTuning(4, 0.125f);
  dialogs.answers = {files / "missing.z8m"};
  EXPECT_EQ(z8->LoadTuningFile(), 0);
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{"Could not load Zel-88 Microtuning File ! ErrorCode: -1"});
  EXPECT_EQ(z8->engine->noteClassTuning[4], 0.125f);
  EXPECT_EQ(z8->LoadTuningFile(), 1);  // cancelled
}

}  // namespace
}  // namespace z8test
