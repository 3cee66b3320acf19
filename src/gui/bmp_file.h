// Uncompressed Windows bitmaps: the file format (file header, info header, rows) and the DIB
// that a bitmap resource holds (the same without the file header). Written as 24 bits per
// pixel; read at 24 or 32 bits, rows stored bottom-up or top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BmpPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Largest width and height read or written.
constexpr int32_t kMaxBmpSide = 16384;

std::string EncodeBmpFile(const BmpPixels& image);
bool WriteBmpFile(const std::string& path, const BmpPixels& image);
// False (out left empty) for anything but a well-formed uncompressed 24- or 32-bit image.
bool DecodeDib(const uint8_t* data, size_t size, BmpPixels* out);
// The size of an image that DecodeDib takes, read from its header without decoding it.
bool DibSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
bool DecodeBmpFile(const uint8_t* data, size_t size, BmpPixels* out);
bool ReadBmpFile(const std::string& path, BmpPixels* out);
