// The microtuning file: grammar and result codes as a table.
#include "plugin/tuning_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/text_files_fixture.h"

namespace {

struct Row {
  const char* what;
  std::string text;
  int32_t code;
  std::vector<std::pair<int, double>> offsets;  // the classes that are not 0
};

TEST(TuningFile, GrammarAndResultCodes) {
  const std::string magic = "ZEL88TUNEMAP1\n";
  const Row rows[] = {
      {"magic only", magic, 0, {}},
      {"sharp and natural", magic + "C#=-0.5\nC=0.25\n", 0, {{1, -0.5}, {0, 0.25}}},
      {"every class",
       magic + "C=1\nC#=2\nD=3\nD#=4\nE=5\nF=6\nF#=7\nG=8\nG#=9\nA=10\nA#=11\nB=12\n",
       0,
       {{0, 1},
        {1, 2},
        {2, 3},
        {3, 4},
        {4, 5},
        {5, 6},
        {6, 7},
        {7, 8},
        {8, 9},
        {9, 10},
        {10, 11},
        {11, 12}}},
      {"lower case key, comment, blanks", magic + "a#=0.125   ; a comment\n", 0, {{10, 0.125}}},
      {"a later line replaces", magic + "E=1\nE=-2\n", 0, {{4, -2.0}}},
      {"2 followed by a point", magic + "G=2.\n", 0, {{7, 2.0}}},
      {"plus sign", magic + "G=+2\n", -10002, {}},
      {"starts with the point", magic + "G=.5\n", -10002, {}},
      {"no value", magic + "G=\n", -10002, {}},
      {"trailing garbage", magic + "G=1.5x\n", -10002, {}},
      {"unknown key", magic + "H=1\n", -10002, {}},
      {"B flat is no key", magic + "Bb=1\n", -10002, {}},
      {"indented key", magic + "  C=1\n", -10002, {}},
      {"huge number", magic + "C=123456789012345678901234567890\n", -10002, {}},
      {"error on line 5 undoes lines 2..4", magic + "C=1\nD=1\nE=1\nF=x\n", -10005, {}},
      {"newer version", "ZEL88TUNEMAP2\nC=1\n", -2, {}},
      {"controller-map magic", "ZEL88CTLMAP1\n", -10001, {}},
      {"long line cut, rest skipped", magic + "C=1" + std::string(250, ' ') + "\nQ\n", -10003, {}},
  };
  for (const Row& row : rows) {
    z8text::TempTextFile file(row.text);
    double offsets[kNumPitchClasses];
    EXPECT_EQ(ReadTuneMapFile(file.Path(), "ZEL88TUNEMAP", offsets), row.code) << row.what;
    double expected[kNumPitchClasses] = {};
    for (const auto& [cls, value] : row.offsets) expected[cls] = value;
    for (int i = 0; i < kNumPitchClasses; ++i)
      EXPECT_EQ(offsets[i], expected[i]) << row.what << " class " << i;
  }
}

TEST(TuningFile, MissingFileGivesMinusOneAndZeroOffsets) {
  double offsets[kNumPitchClasses];
  for (double& o : offsets) o = 9.0;
  EXPECT_EQ(ReadTuneMapFile("/nonexistent/x.z8m", "ZEL88TUNEMAP", offsets), -1);
  for (double o : offsets) EXPECT_EQ(o, 0.0);
}

}  // namespace
