// The vendor-specific commands as a table: which dialog each opens, what the others change, and
// the answers for unknown commands and a missing patch record.
#include "program_test_support.h"

namespace z8test {
namespace {

class VendorCommandsTest : public PluginTest {
 protected:
  void SetUp() override { z8 = MakePlugin(); }
  std::unique_ptr<Z8> z8;
};

TEST_F(VendorCommandsTest, DialogCommands) {
  struct Case {
    int32_t command;
    bool save;
    const char* defaultExtension;
  };
  const Case cases[] = {
      {1, false, ""},   {2, false, ""},   {3, false, ""},   {4, false, ""},
      {5, true, "z8p"}, {6, true, "z8b"}, {7, true, "z8f"}, {8, true, "z8a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    dialogs.requests.clear();
    EXPECT_EQ(z8->vendorSpecific(c.command, 0, nullptr, 0.0f), 1);  // the dialog is cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].save, c.save);
    EXPECT_EQ(dialogs.requests[0].title, c.save ? "Save" : "Open");
    EXPECT_EQ(dialogs.requests[0].defaultExtension, c.defaultExtension);
    EXPECT_EQ(dialogs.requests[0].filters.size(), c.save ? 1u : 5u);
  }
}

TEST_F(VendorCommandsTest, OtherCommands) {
  struct Case {
    int32_t command;
    intptr_t lArg2;
    void* ptr;
    intptr_t answer;
  };
  const Case cases[] = {
      {0, 51, nullptr, 0},  // no patch record
      {0, -1, z8.get(), 0}, {9, 0, nullptr, 1},    {11, 0, nullptr, 0},
      {-1, 0, nullptr, 0},  {1000, 0, nullptr, 0},
  };
  const std::vector<float> before(z8->paramValues, z8->paramValues + kNumParamValues);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(z8->vendorSpecific(c.command, c.lArg2, c.ptr, 0.0f), c.answer);
  }
  EXPECT_EQ(std::vector<float>(z8->paramValues, z8->paramValues + kNumParamValues), before);
  EXPECT_TRUE(dialogs.requests.empty());

  z8->ClearUiFlagBits(kUiEnlarged);
  EXPECT_EQ(z8->vendorSpecific(10, 0, nullptr, 0.0f), 1);
  EXPECT_TRUE(z8->HasUiFlags(kUiEnlarged));
  EXPECT_EQ(z8->resizeAllowed, 0);
  EXPECT_EQ(z8->vendorSpecific(10, 1, nullptr, 0.0f), 1);
  EXPECT_EQ(z8->resizeAllowed, 1);
}

}  // namespace
}  // namespace z8test
