// Windows bitmap files and DIBs, byte by byte in little-endian order.
#include "gui/bmp_file.h"

#include <climits>
#include <cstdio>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

uint32_t Get16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}

uint32_t Get32(const uint8_t* p) {
  return Get16(p) | (Get16(p + 2) << 16);
}

size_t RowBytes(int32_t width, int32_t bitsPerPixel) {
  return (static_cast<size_t>(width) * bitsPerPixel / 8 + 3) & ~size_t{3};
}

}  // namespace

std::string EncodeBmpFile(const BmpPixels& image) {
  const size_t row = RowBytes(image.width, 24);
  const size_t pixelBytes = row * image.height;
  std::string out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + pixelBytes);
  out += "BM";
  Put32(out, static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + pixelBytes));
  Put32(out, 0);
  Put32(out, kFileHeaderSize + kInfoHeaderSize);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(image.width));
  Put32(out, static_cast<uint32_t>(image.height));  // positive: rows bottom-up
  Put16(out, 1);                                    // planes
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, static_cast<uint32_t>(pixelBytes));
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int32_t y = image.height - 1; y >= 0; --y) {
    size_t written = 0;
    for (int32_t x = 0; x < image.width; ++x, written += 3) {
      const uint32_t p = image.at(x, y);
      out += static_cast<char>(p & 0xFF);
      out += static_cast<char>((p >> 8) & 0xFF);
      out += static_cast<char>((p >> 16) & 0xFF);
    }
    for (; written < row; ++written) out += '\0';
  }
  return out;
}

bool WriteBmpFile(const std::string& path, const BmpPixels& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxBmpSide ||
      image.height > kMaxBmpSide ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return false;
  const std::string bytes = EncodeBmpFile(image);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

namespace {

// Where the rows of an image are and how they are laid out.
struct DibLayout {
  int32_t width = 0, height = 0;
  bool topDown = false;
  size_t start = 0, row = 0, step = 0;
};

// The layout of the image whose info header is at dib (dibSize bytes up to the end of the data)
// and whose rows start at rowsOffset from it, or right after the header and palette when
// rowsOffset is 0; false when it is not a well-formed image. Reads the header alone.
bool Layout(const uint8_t* dib, size_t dibSize, size_t rowsOffset, DibLayout* layout) {
  if (!dib || dibSize < kInfoHeaderSize) return false;
  const uint32_t headerSize = Get32(dib);
  if (headerSize < kInfoHeaderSize || headerSize > dibSize) return false;
  const int32_t width = static_cast<int32_t>(Get32(dib + 4));
  const int32_t rawHeight = static_cast<int32_t>(Get32(dib + 8));
  const uint32_t bits = Get16(dib + 14), compression = Get32(dib + 16);
  const uint32_t paletteSize = Get32(dib + 32);
  if (Get16(dib + 12) != 1 || (bits != 24 && bits != 32) || compression != 0) return false;
  if (rawHeight == INT32_MIN || width <= 0 || width > kMaxBmpSide) return false;
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  if (height == 0 || height > kMaxBmpSide || paletteSize > 256) return false;
  const size_t start = rowsOffset ? rowsOffset : headerSize + size_t{paletteSize} * 4;
  const size_t row = RowBytes(width, static_cast<int32_t>(bits));
  if (start > dibSize || (dibSize - start) / row < static_cast<size_t>(height)) return false;
  *layout = {width, height, topDown, start, row, bits / 8};
  return true;
}

// Decodes the image that Layout describes.
bool Decode(const uint8_t* dib, size_t dibSize, size_t rowsOffset, BmpPixels* out) {
  *out = BmpPixels();
  DibLayout l;
  if (!Layout(dib, dibSize, rowsOffset, &l)) return false;
  BmpPixels image;
  image.width = l.width;
  image.height = l.height;
  image.pixels.resize(static_cast<size_t>(l.width) * l.height);
  for (int32_t y = 0; y < l.height; ++y) {
    const uint8_t* p =
        dib + l.start + l.row * static_cast<size_t>(l.topDown ? y : l.height - 1 - y);
    for (int32_t x = 0; x < l.width; ++x, p += l.step)
      image.pixels[static_cast<size_t>(y) * l.width + x] = p[0] | (p[1] << 8) | (p[2] << 16);
  }
  *out = std::move(image);
  return true;
}

}  // namespace

bool DecodeDib(const uint8_t* data, size_t size, BmpPixels* out) {
  return Decode(data, size, 0, out);
}

bool DibSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  DibLayout l;
  if (!Layout(data, size, 0, &l)) return false;
  *width = l.width;
  *height = l.height;
  return true;
}

bool DecodeBmpFile(const uint8_t* data, size_t size, BmpPixels* out) {
  *out = BmpPixels();
  if (!data || size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
    return false;
  const uint32_t pixelStart = Get32(data + 10);
  if (pixelStart < kFileHeaderSize + kInfoHeaderSize) return false;
  return Decode(data + kFileHeaderSize, size - kFileHeaderSize, pixelStart - kFileHeaderSize, out);
}

bool ReadBmpFile(const std::string& path, BmpPixels* out) {
  *out = BmpPixels();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > size_t{kMaxBmpSide} * kMaxBmpSide * 4 + 4096) break;
  }
  std::fclose(f);
  return DecodeBmpFile(bytes.data(), bytes.size(), out);
}
