// Offline rendering through a plug-in instance: a list of MIDI messages at absolute frames is
// cut into blocks, each message sent with the block that holds its frame, and the first two
// outputs collected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loader/midi_file.h"
#include "loader/plugin_instance.h"

struct RenderEvent {
  int64_t frame = 0;
  uint8_t status = 0, data1 = 0, data2 = 0;
};

struct RenderResult {
  std::vector<float> left, right;
  double processSeconds = 0.0;  // wall time spent in the plug-in's event and process calls
};

// The file's channel messages at the frames of their times at the rate (rounded to the
// nearest frame), in file order.
std::vector<RenderEvent> EventsFromMidiFile(const MidiFile& file, double sampleRate);

// Renders totalFrames frames in blocks of blockSize; events at or after totalFrames are not
// sent. keepAudio false measures time only (nothing stored).
RenderResult RenderEvents(PluginInstance& plugin, const std::vector<RenderEvent>& events,
                          int64_t totalFrames, int32_t blockSize, bool keepAudio = true);

// A stereo 32-bit float WAV file through libsndfile.
bool WriteWavFile(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, int32_t sampleRate, std::string* error);
bool ReadWavFile(const std::string& path, std::vector<float>* left, std::vector<float>* right,
                 int32_t* sampleRate, std::string* error);
