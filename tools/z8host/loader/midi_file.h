// Reader of standard MIDI files (formats 0 and 1): the channel messages of every track with
// their times in seconds through the file's tempo map. Nothing in the file is trusted: every
// length and count is checked against the bytes that are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MidiFileEvent {
  uint64_t tick = 0;
  double seconds = 0.0;
  int32_t track = 0;
  uint8_t status = 0;  // 0x80..0xEF
  uint8_t data1 = 0;
  uint8_t data2 = 0;  // 0 for messages with one data byte
};

struct MidiTempoChange {
  uint64_t tick = 0;
  uint32_t microsPerQuarter = 500000;
};

struct MidiFile {
  int32_t format = 0;
  int32_t numTracks = 0;
  int32_t division = 0;               // ticks per quarter note, or negative for time-code division
  std::vector<MidiFileEvent> events;  // by time; at equal times in track, then file order
  std::vector<MidiTempoChange> tempos;  // by tick
  double lengthSeconds = 0.0;  // time of the last event of any kind (end-of-track included)
};

// Parses the bytes of a file; false with a message in *error when they are not a valid
// format 0 or 1 file.
bool ParseMidiFile(const uint8_t* data, size_t size, MidiFile* file, std::string* error);
bool ReadMidiFile(const std::string& path, MidiFile* file, std::string* error);

// Seconds at a tick through a tempo map sorted by tick (120 beats a minute before the first).
double MidiTickToSeconds(uint64_t tick, int32_t division,
                         const std::vector<MidiTempoChange>& tempos);
