// WAV files without a library: written as stereo 32-bit float (format 3), read back when they
// hold 32-bit float samples. Every chunk size is checked against the bytes that are there.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "loader/render.h"

namespace {

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

uint32_t Get32(const std::string& in, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(in[at + i]);
  return v;
}

uint16_t Get16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) |
                               static_cast<unsigned char>(in[at + 1]) << 8);
}

constexpr uint16_t kFloatFormat = 3;

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<float>& left,
                  const std::vector<float>& right, int32_t sampleRate, std::string* error) {
  size_t frames = std::min(left.size(), right.size());
  uint32_t dataBytes = static_cast<uint32_t>(frames * 8);
  std::string out = "RIFF";
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, kFloatFormat);
  Put16(out, 2);
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * 8);
  Put16(out, 8);
  Put16(out, 32);
  out += "data";
  Put32(out, dataBytes);
  for (size_t i = 0; i < frames; ++i) {
    for (float sample : {left[i], right[i]}) {
      uint32_t bits;
      std::memcpy(&bits, &sample, 4);
      Put32(out, bits);
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadWavFile(const std::string& path, std::vector<float>* left, std::vector<float>* right,
                 int32_t* sampleRate, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read " + path + ": " + why;
    return false;
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("no such file");
  std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
    return fail("not a WAV file");
  uint16_t channels = 0, bits = 0, format = 0;
  uint32_t rate = 0;
  for (size_t at = 12; at + 8 <= in.size();) {
    uint32_t size = Get32(in, at + 4);
    size_t body = at + 8;
    if (size > in.size() - body) return fail("a chunk runs past the end");
    if (in.compare(at, 4, "fmt ") == 0 && size >= 16) {
      format = Get16(in, body);
      channels = Get16(in, body + 2);
      rate = Get32(in, body + 4);
      bits = Get16(in, body + 14);
    } else if (in.compare(at, 4, "data") == 0) {
      if (format != kFloatFormat || bits != 32 || channels == 0)
        return fail("not 32-bit float samples");
      size_t frames = size / (4u * channels);
      left->assign(frames, 0.0f);
      right->assign(frames, 0.0f);
      for (size_t i = 0; i < frames; ++i) {
        size_t frame = body + i * 4u * channels;
        uint32_t l = Get32(in, frame), r = Get32(in, frame + (channels > 1 ? 4 : 0));
        std::memcpy(&(*left)[i], &l, 4);
        std::memcpy(&(*right)[i], &r, 4);
      }
      if (sampleRate) *sampleRate = static_cast<int32_t>(rate);
      return true;
    }
    at = body + size + (size & 1);
  }
  return fail("no sample data");
}
