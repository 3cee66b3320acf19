// Offline rendering through a plug-in instance and the WAV files it writes.
#include "loader/render.h"

#include <algorithm>
#include <chrono>
#include <cmath>

std::vector<RenderEvent> EventsFromMidiFile(const MidiFile& file, double sampleRate) {
  std::vector<RenderEvent> events;
  events.reserve(file.events.size());
  for (const MidiFileEvent& e : file.events) {
    double at = std::floor(e.seconds * sampleRate + 0.5);
    if (!std::isfinite(at) || at < 0.0 || at > 9e15) continue;
    events.push_back({static_cast<int64_t>(at), e.status, e.data1, e.data2});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const RenderEvent& a, const RenderEvent& b) { return a.frame < b.frame; });
  return events;
}

RenderResult RenderEvents(PluginInstance& plugin, const std::vector<RenderEvent>& events,
                          int64_t totalFrames, int32_t blockSize, bool keepAudio) {
  RenderResult result;
  if (totalFrames <= 0 || blockSize <= 0) return result;
  int32_t outputs = std::max(plugin.NumOutputs(), 0);
  std::vector<std::vector<float>> buffers(outputs, std::vector<float>(blockSize));
  std::vector<float*> pointers;
  for (auto& channel : buffers) pointers.push_back(channel.data());
  if (keepAudio) {
    result.left.reserve(static_cast<size_t>(totalFrames));
    result.right.reserve(static_cast<size_t>(totalFrames));
  }
  std::vector<BlockEvent> blockEvents;
  size_t next = 0;
  plugin.Host().samplePos = 0;
  using Clock = std::chrono::steady_clock;
  Clock::duration spent{};
  for (int64_t start = 0; start < totalFrames; start += blockSize) {
    int32_t frames = static_cast<int32_t>(std::min<int64_t>(blockSize, totalFrames - start));
    blockEvents.clear();
    while (next < events.size() && events[next].frame < start + frames) {
      const RenderEvent& e = events[next++];
      blockEvents.push_back({static_cast<int32_t>(std::max<int64_t>(e.frame - start, 0)), e.status,
                             e.data1, e.data2});
    }
    plugin.Host().samplePos = start;
    Clock::time_point before = Clock::now();
    plugin.ProcessBlock(blockEvents, frames, pointers.data());
    spent += Clock::now() - before;
    if (!keepAudio) continue;
    const float* left = outputs > 0 ? pointers[0] : nullptr;
    const float* right = outputs > 1 ? pointers[1] : left;  // a mono plug-in on both sides
    for (int32_t i = 0; i < frames; ++i) {
      result.left.push_back(left ? left[i] : 0.0f);
      result.right.push_back(right ? right[i] : 0.0f);
    }
  }
  result.processSeconds = std::chrono::duration<double>(spent).count();
  return result;
}
