// The standard MIDI file reader and writer of the loader: times through the tempo map,
// running status, meta and system-exclusive events, refusal of broken files, and the demo piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "loader/midi_file.h"
#include "loader/midi_writer.h"
#include "module_fixture.h"

namespace {

std::vector<uint8_t> Header(uint16_t format, uint16_t tracks, uint16_t division) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          static_cast<uint8_t>(format >> 8),
          static_cast<uint8_t>(format),
          static_cast<uint8_t>(tracks >> 8),
          static_cast<uint8_t>(tracks),
          static_cast<uint8_t>(division >> 8),
          static_cast<uint8_t>(division)};
}

std::vector<uint8_t> WithTrack(std::vector<uint8_t> file, const std::vector<uint8_t>& body) {
  uint32_t n = static_cast<uint32_t>(body.size());
  file.insert(file.end(),
              {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

bool Parse(const std::vector<uint8_t>& bytes, MidiFile* file, std::string* error = nullptr) {
  std::string ignored;
  return ParseMidiFile(bytes.data(), bytes.size(), file, error ? error : &ignored);
}

TEST(MidiFileReader, TimesFollowTheTempoMapAcrossTracks) {
  MidiWriter writer(480);
  writer.Tempo(0, 120.0);   // 0.5 s a quarter
  writer.Tempo(960, 60.0);  // from tick 960 (1 s): 1 s a quarter
  writer.AddTrack();
  writer.Note(0, 480, 0, 60, 100);
  writer.Note(1440, 240, 3, 64, 90);  // 1 s + 480 ticks at 60 = 2 s
  writer.Controller(1920, 0, 70, 5);
  writer.PitchBend(2400, 0, 16383);
  MidiFile file;
  ASSERT_TRUE(Parse(writer.Bytes(), &file));
  EXPECT_EQ(file.format, 1);
  EXPECT_EQ(file.numTracks, 2);
  ASSERT_EQ(file.events.size(), 6u);
  const struct {
    double seconds;
    uint8_t status, data1, data2;
  } expected[] = {{0.0, 0x90, 60, 100}, {0.5, 0x80, 60, 64}, {2.0, 0x93, 64, 90},
                  {2.5, 0x83, 64, 64},  {3.0, 0xB0, 70, 5},  {4.0, 0xE0, 127, 127}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_DOUBLE_EQ(file.events[i].seconds, expected[i].seconds) << i;
    EXPECT_EQ(file.events[i].status, expected[i].status) << i;
    EXPECT_EQ(file.events[i].data1, expected[i].data1) << i;
    EXPECT_EQ(file.events[i].data2, expected[i].data2) << i;
  }
  EXPECT_DOUBLE_EQ(file.lengthSeconds, 4.0);
  // At 48 kHz the frames are exact.
  std::vector<RenderEvent> events = EventsFromMidiFile(file, 48000.0);
  EXPECT_EQ(events[2].frame, 96000);
  EXPECT_EQ(events[5].frame, 192000);
}

TEST(MidiFileReader, ReadsRunningStatusMetaAndSysex) {
  // Format 0, 96 ticks a quarter: note on, running-status note on, a text meta, a sysex, a
  // program change (one data byte) in running status, end of track.
  std::vector<uint8_t> file =
      WithTrack(Header(0, 1, 96), {0x00, 0x90, 60,   100, 0x60, 62,   100,  0x00, 0xFF, 0x01,
                                   0x03, 'a',  'b',  'c', 0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,
                                   0x81, 0x40, 0xC2, 5,   0x10, 6,    0x00, 0xFF, 0x2F, 0x00});
  MidiFile midi;
  ASSERT_TRUE(Parse(file, &midi));
  ASSERT_EQ(midi.events.size(), 4u);
  EXPECT_EQ(midi.events[1].data1, 62);
  EXPECT_DOUBLE_EQ(midi.events[1].seconds, 0.5);
  EXPECT_EQ(midi.events[2].status, 0xC2);
  EXPECT_EQ(midi.events[2].tick, 96u + 192u);
  EXPECT_EQ(midi.events[3].status, 0xC2);  // running status with one data byte
  EXPECT_EQ(midi.events[3].data1, 6);
}

TEST(MidiFileReader, TimeCodeDivision) {
  // 25 frames a second, 40 ticks a frame: 1000 ticks a second.
  std::vector<uint8_t> file = WithTrack(Header(0, 1, static_cast<uint16_t>((-25 << 8) | 40)),
                                        {0x87, 0x68, 0x90, 60, 1});  // delta 1000
  MidiFile midi;
  ASSERT_TRUE(Parse(file, &midi));
  ASSERT_EQ(midi.events.size(), 1u);
  EXPECT_DOUBLE_EQ(midi.events[0].seconds, 1.0);
}

TEST(MidiFileReader, RefusesBrokenFiles) {
  const std::vector<uint8_t> good = WithTrack(Header(1, 1, 480), {0x00, 0x90, 60, 100});
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
      {"header cut", cut(10)},
      {"no track", Header(0, 1, 96)},
      {"track longer than the file", cut(good.size() - 1)},
      {"format 2", WithTrack(Header(2, 1, 96), {0x00, 0x90, 60, 100})},
      {"division 0", WithTrack(Header(0, 1, 0), {0x00, 0x90, 60, 100})},
      {"delta of five bytes",
       WithTrack(Header(0, 1, 96), {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1})},
      {"data without status", WithTrack(Header(0, 1, 96), {0x00, 60, 100})},
      {"data byte above 127", WithTrack(Header(0, 1, 96), {0x00, 0x90, 0xC0, 100})},
      {"message cut", WithTrack(Header(0, 1, 96), {0x00, 0x90, 60})},
      {"meta longer than the track", WithTrack(Header(0, 1, 96), {0x00, 0xFF, 0x01, 0x7F, 'a'})},
      {"sysex longer than the track", WithTrack(Header(0, 1, 96), {0x00, 0xF0, 0x05, 1})},
      {"tempo of zero", WithTrack(Header(0, 1, 96), {0x00, 0xFF, 0x51, 0x03, 0, 0, 0})},
      {"system message", WithTrack(Header(0, 1, 96), {0x00, 0xF8})},
  };
  for (const auto& c : cases) {
    MidiFile midi;
    std::string error;
    EXPECT_FALSE(Parse(c.bytes, &midi, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  MidiFile midi;
  EXPECT_TRUE(Parse(good, &midi));
  std::string error;
  EXPECT_FALSE(ReadMidiFile(BinaryPath("no-such-file.mid"), &midi, &error));
}

TEST(MidiFileReader, DemoPiece) {
  MidiFile demo;
  std::string error;
  ASSERT_TRUE(ReadMidiFile(SourcePath("demo/demo.mid"), &demo, &error)) << error;
  EXPECT_EQ(demo.format, 1);
  EXPECT_EQ(demo.numTracks, 4);
  EXPECT_GE(demo.lengthSeconds, 15.0);
  EXPECT_LE(demo.lengthSeconds, 20.0);
  EXPECT_EQ(demo.tempos.size(), 3u);
  std::set<int> kinds, controllers;
  int on = 0, off = 0;
  for (const MidiFileEvent& e : demo.events) {
    kinds.insert(e.status & 0xF0);
    if ((e.status & 0xF0) == 0xB0) controllers.insert(e.data1);
    if ((e.status & 0xF0) == 0x90) ++on;
    if ((e.status & 0xF0) == 0x80) ++off;
  }
  EXPECT_EQ(on, off);  // no hanging note
  EXPECT_EQ(kinds, (std::set<int>{0x80, 0x90, 0xB0, 0xE0}));
  EXPECT_EQ(controllers, (std::set<int>{1, 64, 70}));
}

// The committed piece is what its generator writes.
TEST(MidiFileReader, DemoPieceMatchesItsGenerator) {
  ScratchFolder folder;
  std::string command = BinaryPath("z8demo_midi") + " " + folder.File("demo.mid");
  ASSERT_EQ(system(command.c_str()), 0);
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  std::vector<char> written = bytes(folder.File("demo.mid"));
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, bytes(SourcePath("demo/demo.mid")));
}

}  // namespace
