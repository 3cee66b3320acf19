// Writer of standard MIDI files.
#include "loader/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

void PutVlq(std::vector<uint8_t>& out, uint64_t value) {
  uint8_t bytes[10];
  int n = 0;
  bytes[n++] = value & 0x7F;
  while (value >>= 7) bytes[n++] = 0x80 | (value & 0x7F);
  while (n) out.push_back(bytes[--n]);
}

void PutBe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<MidiWriter::Item>& MidiWriter::Current() {
  if (tracks.empty()) tracks.emplace_back();
  return tracks.back();
}

void MidiWriter::AddTrack() {
  tracks.emplace_back();
}

void MidiWriter::Tempo(uint64_t tick, double beatsPerMinute) {
  uint32_t micros = static_cast<uint32_t>(std::lround(60e6 / beatsPerMinute));
  Current().push_back({tick,
                       nextOrder++,
                       {0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16),
                        static_cast<uint8_t>(micros >> 8), static_cast<uint8_t>(micros)}});
}

void MidiWriter::Message(uint64_t tick, uint8_t status, uint8_t data1, uint8_t data2) {
  std::vector<uint8_t> bytes{status, static_cast<uint8_t>(data1 & 0x7F)};
  if ((status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0)
    bytes.push_back(static_cast<uint8_t>(data2 & 0x7F));
  Current().push_back({tick, nextOrder++, bytes});
}

void MidiWriter::Note(uint64_t tick, uint64_t length, int32_t channel, int32_t note,
                      int32_t velocity) {
  Message(tick, static_cast<uint8_t>(0x90 | (channel & 15)), note, velocity);
  Message(tick + length, static_cast<uint8_t>(0x80 | (channel & 15)), note, 64);
}

void MidiWriter::Controller(uint64_t tick, int32_t channel, int32_t controller, int32_t value) {
  Message(tick, static_cast<uint8_t>(0xB0 | (channel & 15)), controller, value);
}

void MidiWriter::PitchBend(uint64_t tick, int32_t channel, int32_t value14) {
  value14 = std::clamp(value14, 0, 16383);
  Message(tick, static_cast<uint8_t>(0xE0 | (channel & 15)), value14 & 0x7F, value14 >> 7);
}

std::vector<uint8_t> MidiWriter::Bytes() const {
  std::vector<std::vector<Item>> sorted = tracks;
  if (sorted.empty()) sorted.emplace_back();
  std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
  PutBe(out, 6, 4);
  PutBe(out, sorted.size() == 1 ? 0 : 1, 2);
  PutBe(out, static_cast<uint32_t>(sorted.size()), 2);
  PutBe(out, static_cast<uint32_t>(division), 2);
  for (std::vector<Item>& track : sorted) {
    // Note-offs written for earlier notes may land after later events: order by tick, keeping
    // the order of writing at equal ticks.
    std::stable_sort(track.begin(), track.end(), [](const Item& a, const Item& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint64_t at = 0;
    for (const Item& item : track) {
      PutVlq(body, item.tick - at);
      at = item.tick;
      body.insert(body.end(), item.bytes.begin(), item.bytes.end());
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBe(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

bool MidiWriter::Write(const std::string& path) const {
  std::vector<uint8_t> bytes = Bytes();
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(stream);
}
