// Writer of standard MIDI files: tracks of channel messages and tempo changes at ticks, written
// as format 0 (one track) or format 1. Used by the demo generator and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MidiWriter {
 public:
  explicit MidiWriter(int32_t ticksPerQuarter = 480) : division(ticksPerQuarter) {}

  // Starts a new track; the events that follow go to it.
  void AddTrack();
  void Tempo(uint64_t tick, double beatsPerMinute);
  void Message(uint64_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
  void Note(uint64_t tick, uint64_t length, int32_t channel, int32_t note, int32_t velocity);
  void Controller(uint64_t tick, int32_t channel, int32_t controller, int32_t value);
  void PitchBend(uint64_t tick, int32_t channel, int32_t value14);  // 0..16383, 8192 centre

  // The file's bytes (format 0 when there is one track, else 1).
  std::vector<uint8_t> Bytes() const;
  bool Write(const std::string& path) const;

 private:
  struct Item {
    uint64_t tick;
    int32_t order;
    std::vector<uint8_t> bytes;  // a complete event after its delta time
  };
  std::vector<Item>& Current();
  int32_t division;
  int32_t nextOrder = 0;
  std::vector<std::vector<Item>> tracks;
};
