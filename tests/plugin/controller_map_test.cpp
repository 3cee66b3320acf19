// The controller map file: grammar and result codes as a table, the exclusive links, the shipped
// file, the key table and where the plug-in looks for the file.
#include "plugin/controller_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plugin/text_files_fixture.h"
#include "plugin/z8.h"
#include "synth/param_table.h"

namespace {

struct Maps {
  int32_t ccToFunction[128], functionToCc[128], functionTimes64[128];
  int32_t vstToParam[65], paramToVst[65], paramTimes64[65];

  int32_t Read(const char* path) {
    return ReadCcRemapFile(path, "ZEL88CTLMAP", kDefaultControllerMapRows, kDefaultControllerMap,
                           128, ccToFunction, functionToCc, functionTimes64, 65, vstToParam,
                           paramToVst, paramTimes64);
  }
  bool IsDefault() const {
    for (int32_t i = 0; i < 128; ++i) {
      if (ccToFunction[i] != i || functionToCc[i] != i || functionTimes64[i] != 0) return false;
    }
    for (int32_t i = 0; i < 65; ++i) {
      if (vstToParam[i] != i || paramToVst[i] != i || paramTimes64[i] != 0) return false;
    }
    return true;
  }
};

const std::string kMagic = "ZEL88CTLMAP1\n";

struct Row {
  const char* what;
  std::string text;
  int32_t code;
  std::function<bool(const Maps&)> check;
};

TEST(ControllerMapFile, GrammarAndResultCodes) {
  const auto isDefault = [](const Maps& m) { return m.IsDefault(); };
  const std::string longLine = "Flt_Cut=CC:74" + std::string(190, ' ') + "garbage after column 199";
  const Row rows[] = {
      {"magic only", kMagic, 0, isDefault},
      {"magic in lower case, CR LF", "zel88ctlmap1\r\n; comment\r\n", 0, isDefault},
      {"magic, nothing after the version", "ZEL88CTLMAP1   anything\n", 0, isDefault},
      {"blank before the version", "ZEL88CTLMAP 1\n", -10001, isDefault},
      {"no version", "ZEL88CTLMAP\n", -10001, isDefault},
      {"version 0", "ZEL88CTLMAP0\n", -10001, isDefault},
      {"newer version", "ZEL88CTLMAP2\n", -2, isDefault},
      {"huge version is a syntax error", "ZEL88CTLMAP99999999999999999999\n", -10001, isDefault},
      {"comment before the magic", "; hello\n" + kMagic, -10001, isDefault},
      {"wrong magic", "ZEL88TUNEMAP1\n", -10001, isDefault},
      {"moving a parameter to another controller", kMagic + "Flt_Cut=CC:74\n", 0,
       [](const Maps& m) {
         return m.ccToFunction[74] == 70 && m.functionToCc[70] == 74 && m.ccToFunction[70] == -1 &&
                m.functionToCc[74] == -1;
       }},
      {"*64 marks the function", kMagic + "OcA_Saw=CC:41*64\n", 0,
       [](const Maps& m) { return m.functionTimes64[41] == 1 && m.ccToFunction[41] == 41; }},
      {"*64 after blanks, then a comment", kMagic + "OcA_Saw=CC:41 *64 ; on/off\n", 0,
       [](const Maps& m) { return m.functionTimes64[41] == 1; }},
      {"key in lower case", kMagic + "flt_cut=CC:74\n", 0,
       [](const Maps& m) { return m.ccToFunction[74] == 70; }},
      {"indented key", kMagic + " Flt_Cut=CC:74\n", -10002, isDefault},
      {"blank before =", kMagic + "Flt_Cut =CC:74\n", -10002, isDefault},
      {"unknown key", kMagic + "Flt_Cutoff=CC:74\n", -10002, isDefault},
      {"two items", kMagic + "Flt_Cut=CC:74,VST:3\n", 0,
       [](const Maps& m) {
         return m.paramToVst[14] == 3 && m.vstToParam[3] == 14 && m.paramToVst[3] == 14;
       }},
      {"blank after the comma", kMagic + "Flt_Cut=CC:74, VST:3\n", -10002, isDefault},
      {"host slot with *64", kMagic + "Dly_On=VST:64*64\n", 0,
       [](const Maps& m) { return m.paramTimes64[30] == 1 && m.vstToParam[64] == 30; }},
      {"Logic47VSTCC 63 is too low", kMagic + "Flt_Cut=Logic47VSTCC:63\n", -10002, isDefault},
      {"Logic47VSTCC 64 is slot 0", kMagic + "Flt_Cut=Logic47VSTCC:64\n", 0,
       [](const Maps& m) { return m.vstToParam[0] == 14 && m.paramToVst[14] == 0; }},
      {"CC 128 is out of range", kMagic + "Flt_Cut=CC:128\n", -10002, isDefault},
      {"VST 65 is out of range", kMagic + "Flt_Cut=VST:65\n", -10002, isDefault},
      {"huge number", kMagic + "Flt_Cut=CC:99999999999999999999999\n", -10002, isDefault},
      {"no number", kMagic + "Flt_Cut=CC:\n", -10002, isDefault},
      {"other item kind", kMagic + "Flt_Cut=NRPN:3\n", -10002, isDefault},
      {"characters after the item", kMagic + "Flt_Cut=CC:74x\n", -10002, isDefault},
      {"error later undoes earlier lines", kMagic + "Flt_Cut=CC:74\n\n; c\nFlt_Res=CC:200\n",
       -10005, isDefault},
      {"a long line is cut and its rest skipped", kMagic + longLine + "\nbad line\n", -10003,
       isDefault},
      {"a long line's first 199 characters count", kMagic + longLine + "\n", 0,
       [](const Maps& m) { return m.ccToFunction[74] == 70; }},
      {"last line without line end", kMagic + "Flt_Cut=CC:74", 0,
       [](const Maps& m) { return m.ccToFunction[74] == 70; }},
      {"a lone CR ends a line", "ZEL88CTLMAP1\rFlt_Cut=CC:74\rbad\r", -10003, isDefault},
      {"a slot given to another parameter moves the first one to a free slot",
       kMagic + "Flt_Cut=VST:0\n", 0,
       [](const Maps& m) {
         // Parameter 0 lost slot 0; slot 14 (Flt_Cut's old one) is the first free slot.
         return m.vstToParam[0] == 14 && m.paramToVst[0] == 14 && m.vstToParam[14] == 0;
       }},
  };
  for (const Row& row : rows) {
    z8text::TempTextFile file(row.text);
    Maps m;
    EXPECT_EQ(m.Read(file.Path()), row.code) << row.what;
    EXPECT_TRUE(row.check(m)) << row.what;
  }
}

TEST(ControllerMapFile, MissingFileLeavesTheDefaults) {
  Maps m;
  EXPECT_EQ(m.Read("/nonexistent/controlmap.txt"), -1);
  EXPECT_TRUE(m.IsDefault());
}

TEST(ControllerMapFile, ShippedFileIsTheDefaultMap) {
  Maps m;
  EXPECT_EQ(m.Read(ZEL88_SOURCE_DIR "/presets/controlmap.txt"), 0);
  EXPECT_TRUE(m.IsDefault());
}

TEST(ControllerMapFile, KeyTableFollowsTheParameterTable) {
  for (int32_t p = 0; p < kDefaultControllerMapRows; ++p) {
    const CcRemapEntry& row = kDefaultControllerMap[p];
    EXPECT_EQ(row.param, p);
    EXPECT_EQ(row.function, kParamControllerFunction[p]) << row.name;
    std::string key = kParamShortNames[p];
    for (char& c : key) c = c == ' ' ? '_' : c;
    EXPECT_EQ(key, row.name);
  }
  EXPECT_EQ(kDefaultControllerMap[kDefaultControllerMapRows].name, nullptr);
}

TEST(ControllerMapFile, FoundInTheInstallFolderOrBesideTheModule) {
  EXPECT_EQ(ControllerMapPath("/opt/vst"), "/opt/vst/controlmap.txt");
  EXPECT_EQ(ControllerMapPath("/opt/vst/"), "/opt/vst/controlmap.txt");
  const std::string own = ControllerMapPath("");
  EXPECT_EQ(own.front(), '/') << own;
  EXPECT_NE(own.find("/controlmap.txt"), std::string::npos);
  EXPECT_NE(own, "/controlmap.txt");
}

}  // namespace
