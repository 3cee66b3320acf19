// Program selection: addressing, reloading, the host that asks for program 0 after a chunk,
// names, the number digits, the MIDI sent on selection and the MIDI bank select.
#include <cmath>

#include "synth/param_table.h"

#include "program_test_support.h"

namespace z8test {
namespace {

class ProgramsTest : public PluginTest {
 protected:
  void SetUp() override {
    z8 = MakePlugin();
    FillPrograms(*z8, 0.25f);
  }
  std::unique_ptr<Z8> z8;
};

TEST_F(ProgramsTest, AddressesClampAndBank) {
  struct Case {
    int32_t asked, program, bank, group, number, midiBank;
  };
  const Case cases[] = {
      {130, 130, 2, 0, 2, 1}, {600, 511, 7, 7, 7, 3}, {-5, 0, 0, 0, 0, 0},
      {511, 511, 7, 7, 7, 3}, {85, 85, 1, 2, 5, 0},   {300, 300, 4, 5, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    z8->setProgram(c.asked);
    EXPECT_EQ(z8->getProgram(), c.program);
    EXPECT_EQ(z8->selBank, c.bank);
    EXPECT_EQ(z8->selGroup, c.group);
    EXPECT_EQ(z8->selNumber, c.number);
    EXPECT_EQ(z8->recordBank, c.bank);
    EXPECT_EQ(z8->recordGroup, c.group);
    EXPECT_EQ(z8->midiBank, c.midiBank);
    EXPECT_STREQ(z8->editName.Text().c_str(), z8->programs[c.program].name);
  }
}

TEST_F(ProgramsTest, LoadsRecordWithCentredPitchWheelAndItsVoices) {
  z8->programs[40].values[kParamPitchBend] = 0.9f;
  z8->programs[40].voices = 7;
  z8->setProgram(40);
  for (int32_t i = 0; i < kParamPitchBend; ++i) {
    if (i == 62 || i == 63) continue;  // global: the last selection wrote them everywhere
    EXPECT_EQ(z8->paramValues[i], ParamIsSwitch(i) ? std::round(z8->programs[40].values[i])
                                                   : z8->programs[40].values[i])
        << i;
  }
  EXPECT_EQ(z8->paramValues[kParamPitchBend], 0.5f);
  EXPECT_EQ(z8->numVoices, 7);
  EXPECT_FALSE(z8->HasUiFlags(kUiProgramEdited));
}

TEST_F(ProgramsTest, SameProgramReloadsOnlyWhenEdited) {
  z8->setProgram(3);
  z8->paramValues[14] = 0.123f;
  z8->setProgram(3);
  EXPECT_EQ(z8->paramValues[14], 0.123f);  // unedited: nothing happens
  z8->SetUiFlags(kUiProgramEdited);
  z8->setProgram(3);
  EXPECT_EQ(z8->paramValues[14], z8->programs[3].values[14]);
}

TEST_F(ProgramsTest, HostThatAsksForProgramZeroAfterAChunk) {
  struct Case {
    const char* host;
    int32_t asked;
    bool keepsEditBuffer;
    bool flagAfter;
  };
  const Case cases[] = {
      {"Cubase VST", 0, true, false},
      {"Cubase VST", 5, false, false},
      {"Cubase VST 5", 0, false, true},
      {"Other Host", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.asked));
    HostProduct() = c.host;
    z8->setProgram(9);
    z8->SetUiFlags(kUiChunkRestored | kUiProgramEdited);
    z8->paramValues[14] = 0.777f;
    z8->setProgram(c.asked);
    EXPECT_EQ(z8->paramValues[14] == 0.777f, c.keepsEditBuffer);
    EXPECT_EQ(z8->HasUiFlags(kUiChunkRestored), c.flagAfter);
    z8->ClearUiFlagBits(kUiChunkRestored);
  }
  HostProduct() = "Cubase VST";
  z8->SetUiFlags(kUiChunkRestored);
  z8->setProgram(0);
  z8->setProgram(0);  // the next call is an ordinary selection
  EXPECT_EQ(z8->getProgram(), 0);
}

TEST_F(ProgramsTest, NamesAreCutForTheHost) {
  std::strcpy(z8->programs[12].name, "ABCDEFGHIJKLMNOPQRSTUVW");  // 23 characters
  char text[64];
  EXPECT_TRUE(z8->getProgramNameIndexed(0, 12, text));
  EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUV");
  EXPECT_TRUE(z8->getProgramNameIndexed(0, 512, text));
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(z8->getProgramNameIndexed(0, -1, text));
  EXPECT_STREQ(text, "");

  char longName[] = "123456789012345678901234567890";
  z8->setProgramName(longName);
  z8->getProgramName(text);
  EXPECT_STREQ(text, "1234567890123456789012");
  EXPECT_STRNE(z8->programs[z8->getProgram()].name, text);  // the record keeps its name
}

TEST_F(ProgramsTest, DigitsByMode) {
  struct Case {
    uint32_t flags;
    int32_t digit;
    int32_t program;  // selected afterwards
    int32_t recordBank, recordGroup;
    size_t midiMessages;
  };
  // Start: program 2 * 64 + 3 * 8 + 4 = 156 selected.
  const Case cases[] = {
      {0, 6, 158, 2, 3, 3},
      {0, 9, 159, 2, 3, 3},
      {0, -1, 152, 2, 3, 3},
      {0, 4, 156, 2, 3, 0},  // the current program: nothing happens
      {kUiGroupMode, 1, 140, 2, 1, 0},
      {kUiBankMode, 3, 220, 3, 3, 0},
      {kUiRecordMode | kUiBankMode, 5, 156, 5, 3, 0},
      {kUiRecordMode | kUiGroupMode, 6, 156, 2, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    z8->ClearUiFlagBits(0xFFFFFFFF);
    z8->SetUiFlags(kUiProgramEdited);  // reload, which also resets the record position
    z8->setProgram(156);
    QueuedMidi(*z8);
    z8->SetUiFlags(c.flags);
    z8->SelectProgramDigit(c.digit);
    EXPECT_EQ(z8->getProgram(), c.program);
    EXPECT_EQ(z8->recordBank, c.recordBank);
    EXPECT_EQ(z8->recordGroup, c.recordGroup);
    EXPECT_EQ(QueuedMidi(*z8).size(), c.midiMessages);
  }
}

TEST_F(ProgramsTest, RecordModeStoresTheEditBuffer) {
  z8->setProgram(10);
  z8->ClearUiFlagBits(0xFFFFFFFF);
  z8->SetUiFlags(kUiRecordMode | kUiProgramEdited);
  z8->recordBank = 1;
  z8->recordGroup = 2;
  z8->paramValues[14] = 0.5f;
  z8->editName.Set("Stored Here");
  z8->SelectProgramDigit(5);
  EXPECT_EQ(z8->getProgram(), 85);
  EXPECT_EQ(z8->programs[85].values[14], 0.5f);
  EXPECT_STREQ(z8->programs[85].name, "Stored Here");
  EXPECT_EQ(z8->programs[85].voices, z8->numVoices);
  EXPECT_FALSE(z8->HasUiFlags(kUiRecordMode | kUiProgramEdited));
  EXPECT_TRUE(QueuedMidi(*z8).empty());
}

TEST_F(ProgramsTest, ProgramChangeMessages) {
  z8->SendProgramChange(300);
  const auto midi = QueuedMidi(*z8);
  ASSERT_EQ(midi.size(), 3u);
  EXPECT_EQ(midi[0].status, 0xB0);
  EXPECT_EQ(midi[0].data1, 0);
  EXPECT_EQ(midi[0].data2, 0);
  EXPECT_EQ(midi[1].status, 0xB0);
  EXPECT_EQ(midi[1].data1, 32);
  EXPECT_EQ(midi[1].data2, 2);
  EXPECT_EQ(midi[2].status, 0xC0);
  EXPECT_EQ(midi[2].data1, 44);
  z8->SetUiFlags(kUiBankMode);
  z8->SendProgramChange(300);
  EXPECT_TRUE(QueuedMidi(*z8).empty());
}

TEST_F(ProgramsTest, AllControllersAreDataBytes) {
  z8->setParameter(14, 0.5f);
  z8->setParameter(15, 1.7f);  // out of range from a host
  z8->setParameter(16, -0.4f);
  QueuedMidi(*z8);
  z8->SendAllControllers();
  const auto midi = QueuedMidi(*z8);
  ASSERT_EQ(midi.size(), static_cast<size_t>(kNumStoredParams));
  for (int32_t i = 0; i < kNumStoredParams; ++i) {
    EXPECT_EQ(midi[i].status, 0xB0);
    EXPECT_EQ(midi[i].data1, kParamControllerFunction[i]);
    EXPECT_GE(midi[i].data2, 0);
    EXPECT_LE(midi[i].data2, 127);
  }
  EXPECT_EQ(midi[14].data2, 63);
  EXPECT_EQ(midi[15].data2, 127);
  EXPECT_EQ(midi[16].data2, 0);
}

TEST_F(ProgramsTest, SendAllOnSelectionWhenAsked) {
  QueuedMidi(*z8);
  z8->SetUiFlags(kUiSendAllOnProgram);
  z8->setProgram(77);
  EXPECT_EQ(QueuedMidi(*z8).size(), static_cast<size_t>(kNumStoredParams));
}

// The bank a MIDI program change reaches: controller function 0 locks it, 32 picks one of four.
TEST_F(ProgramsTest, BankSelect) {
  struct Case {
    int32_t msb, lsb, bank;
  } cases[] = {{0, 2, 2}, {0, 4, 2}, {0, -1, 2}, {1, 3, 2}, {0, 3, 3}, {0, 0, 0}};
  z8->midiBank = 0;
  for (const Case& c : cases) {
    z8->BankSelectMsb(c.msb);
    EXPECT_EQ(z8->HasUiFlags(kUiBankLock), c.msb != 0);
    z8->BankSelectLsb(c.lsb);
    EXPECT_EQ(z8->midiBank, c.bank) << c.msb << " " << c.lsb;
  }
}

}  // namespace
}  // namespace z8test
