// Reader of standard MIDI files: chunks, variable-length numbers, running status, meta and
// system-exclusive events, the tempo map and the time of every channel message.
#include "loader/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t kMaxFileSize = 64u << 20;
constexpr size_t kMaxEvents = 4u << 20;

struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool Has(size_t n) const { return n <= size - pos; }
  uint8_t Byte() { return data[pos++]; }
  uint32_t Be(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | data[pos++];
    return v;
  }
  // A variable-length number of at most four bytes.
  bool Vlq(uint32_t* out) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) {
        *out = v;
        return true;
      }
    }
    return false;
  }
};

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

bool ParseTrack(Cursor track, int32_t index, MidiFile* file, uint64_t* endTick,
                std::string* error) {
  const std::string where = "track " + std::to_string(index) + ": ";
  uint64_t tick = 0;
  uint8_t running = 0;
  while (track.pos < track.size) {
    uint32_t delta = 0;
    if (!track.Vlq(&delta)) return Fail(error, where + "bad delta time");
    tick += delta;
    if (!track.Has(1)) return Fail(error, where + "event missing");
    uint8_t status = track.Byte();
    if (status == 0xFF) {
      running = 0;
      uint32_t length = 0;
      if (!track.Has(1)) return Fail(error, where + "meta event cut short");
      uint8_t type = track.Byte();
      if (!track.Vlq(&length) || !track.Has(length)) return Fail(error, where + "bad meta length");
      if (type == 0x51 && length == 3) {
        uint32_t micros = track.Be(3);
        if (micros == 0) return Fail(error, where + "tempo of zero");
        file->tempos.push_back({tick, micros});
      } else {
        track.pos += length;
      }
      if (type == 0x2F) break;  // end of track
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      running = 0;
      uint32_t length = 0;
      if (!track.Vlq(&length) || !track.Has(length)) return Fail(error, where + "bad sysex length");
      track.pos += length;
      continue;
    }
    uint8_t first;
    if (status & 0x80) {
      if (status >= 0xF0) return Fail(error, where + "system message in a track");
      running = status;
      if (!track.Has(1)) return Fail(error, where + "message cut short");
      first = track.Byte();
    } else {
      if (!running) return Fail(error, where + "data byte without status");
      first = status;
      status = running;
    }
    bool two = (status & 0xF0) != 0xC0 && (status & 0xF0) != 0xD0;
    uint8_t second = 0;
    if (two) {
      if (!track.Has(1)) return Fail(error, where + "message cut short");
      second = track.Byte();
    }
    if ((first | second) & 0x80) return Fail(error, where + "data byte above 127");
    if (file->events.size() >= kMaxEvents) return Fail(error, "too many events");
    MidiFileEvent event;
    event.tick = tick;
    event.track = index;
    event.status = status;
    event.data1 = first;
    event.data2 = second;
    file->events.push_back(event);
  }
  *endTick = std::max(*endTick, tick);
  return true;
}

}  // namespace

double MidiTickToSeconds(uint64_t tick, int32_t division,
                         const std::vector<MidiTempoChange>& tempos) {
  if (division < 0) {
    // Time-code division: frames a second in the high byte (negated), ticks a frame below.
    int32_t fps = -static_cast<int8_t>((division >> 8) & 0xFF);
    int32_t perFrame = division & 0xFF;
    double rate = fps == 29 ? 29.97 : fps;
    return perFrame > 0 && rate > 0 ? tick / (rate * perFrame) : 0.0;
  }
  if (division == 0) return 0.0;
  double seconds = 0.0;
  uint64_t at = 0;
  double micros = 500000.0;
  for (const MidiTempoChange& change : tempos) {
    if (change.tick >= tick) break;
    seconds += static_cast<double>(change.tick - at) * micros / division / 1e6;
    at = change.tick;
    micros = change.microsPerQuarter;
  }
  return seconds + static_cast<double>(tick - at) * micros / division / 1e6;
}

bool ParseMidiFile(const uint8_t* data, size_t size, MidiFile* file, std::string* error) {
  *file = MidiFile();
  Cursor in{data, size};
  if (!data || !in.Has(14) || std::string(reinterpret_cast<const char*>(data), 4) != "MThd")
    return Fail(error, "not a standard MIDI file");
  in.pos = 4;
  uint32_t headerLength = in.Be(4);
  if (headerLength < 6 || !in.Has(headerLength)) return Fail(error, "bad header length");
  size_t headerEnd = in.pos + headerLength;
  file->format = static_cast<int32_t>(in.Be(2));
  int32_t declared = static_cast<int32_t>(in.Be(2));
  file->division = static_cast<int16_t>(in.Be(2));
  in.pos = headerEnd;
  if (file->format != 0 && file->format != 1)
    return Fail(error, "MIDI file format " + std::to_string(file->format) + " is not supported");
  if (file->division == 0) return Fail(error, "division of zero");
  if (file->division < 0 && (file->division & 0xFF) == 0) return Fail(error, "bad time code");
  uint64_t endTick = 0;
  int32_t tracks = 0;
  while (in.Has(8)) {
    std::string id(reinterpret_cast<const char*>(data + in.pos), 4);
    in.pos += 4;
    uint32_t length = in.Be(4);
    if (!in.Has(length)) return Fail(error, "chunk longer than the file");
    if (id == "MTrk") {
      if (!ParseTrack(Cursor{data + in.pos, length}, tracks, file, &endTick, error)) return false;
      ++tracks;
    }
    in.pos += length;  // unknown chunks are skipped
  }
  if (tracks == 0) return Fail(error, "no track");
  (void)declared;  // the tracks that are there count, whatever the header says
  file->numTracks = tracks;
  std::stable_sort(
      file->tempos.begin(), file->tempos.end(),
      [](const MidiTempoChange& a, const MidiTempoChange& b) { return a.tick < b.tick; });
  std::stable_sort(file->events.begin(), file->events.end(),
                   [](const MidiFileEvent& a, const MidiFileEvent& b) {
                     return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
                   });
  for (MidiFileEvent& event : file->events)
    event.seconds = MidiTickToSeconds(event.tick, file->division, file->tempos);
  file->lengthSeconds = MidiTickToSeconds(endTick, file->division, file->tempos);
  return true;
}

bool ReadMidiFile(const std::string& path, MidiFile* file, std::string* error) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return Fail(error, "cannot open " + path);
  std::vector<uint8_t> bytes;
  char buffer[65536];
  while (stream.read(buffer, sizeof(buffer)) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
    if (bytes.size() > kMaxFileSize) return Fail(error, path + " is too large");
  }
  if (!ParseMidiFile(bytes.data(), bytes.size(), file, error)) {
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}
