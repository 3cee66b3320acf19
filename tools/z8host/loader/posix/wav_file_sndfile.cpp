// WAV files through libsndfile: written as stereo 32-bit float, read in any format it knows.
#include <sndfile.h>

#include <algorithm>

#include "loader/render.h"

bool WriteWavFile(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, int32_t sampleRate, std::string* error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    if (error) *error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  size_t frames = std::min(left.size(), right.size());
  std::vector<float> interleaved(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    interleaved[2 * i] = left[i];
    interleaved[2 * i + 1] = right[i];
  }
  sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
  bool ok = written == static_cast<sf_count_t>(frames);
  if (sf_close(file) != 0) ok = false;
  if (!ok && error) *error = "cannot write all of " + path;
  return ok;
}

bool ReadWavFile(const std::string& path, std::vector<float>* left, std::vector<float>* right,
                 int32_t* sampleRate, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  left->assign(static_cast<size_t>(got), 0.0f);
  right->assign(static_cast<size_t>(got), 0.0f);
  for (sf_count_t i = 0; i < got; ++i) {
    (*left)[i] = interleaved[i * info.channels];
    (*right)[i] = interleaved[i * info.channels + (info.channels > 1 ? 1 : 0)];
  }
  if (sampleRate) *sampleRate = info.samplerate;
  return true;
}
