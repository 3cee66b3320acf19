// Windows bitmap files: what is written reads back pixel for pixel (rows padded to four bytes,
// stored bottom-up), top-down 32-bit DIBs read too, and malformed headers are refused.
#include <gtest/gtest.h>

#include "gui/bmp_file.h"

namespace {

BmpPixels Sample(int32_t width, int32_t height) {
  BmpPixels image;
  image.width = width;
  image.height = height;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.pixels.push_back((x * 40) << 16 | (y * 50) << 8 | 7);
  return image;
}

const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

void Set32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(BmpFile, WrittenImageReadsBackWithPaddedBottomUpRows) {
  const BmpPixels image = Sample(3, 2);  // 9 bytes a row, padded to 12
  const std::string file = EncodeBmpFile(image);
  ASSERT_EQ(file.size(), 14u + 40u + 2 * 12u);
  // The first stored row is the image's bottom row: x 0, y 1 is blue 7, green 50, red 0.
  EXPECT_EQ(static_cast<uint8_t>(file[54]), 7);
  EXPECT_EQ(static_cast<uint8_t>(file[55]), 50);
  BmpPixels back;
  ASSERT_TRUE(DecodeBmpFile(Bytes(file), file.size(), &back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(BmpFile, TopDownThirtyTwoBitDibReads) {
  std::string dib(40 + 2 * 2 * 4, '\0');
  Set32(dib, 0, 40);
  Set32(dib, 4, 2);
  Set32(dib, 8, static_cast<uint32_t>(-2));  // rows from the top
  dib[12] = 1;                               // planes
  dib[14] = 32;                              // bits per pixel
  Set32(dib, 40, 0x00112233);                // x 0, y 0
  Set32(dib, 52, 0xFF445566);                // x 1, y 1; the fourth byte is not colour
  BmpPixels image;
  ASSERT_TRUE(DecodeDib(Bytes(dib), dib.size(), &image));
  EXPECT_EQ(image.at(0, 0), 0x112233u);
  EXPECT_EQ(image.at(1, 1), 0x445566u);
}

TEST(BmpFile, MalformedImagesAreRefused) {
  const std::string good = EncodeBmpFile(Sample(3, 2));
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;  // a 32-bit field written at `at`, or a truncation when at is 0
  };
  const Case cases[] = {
      {"rows cut short", 0, 14 + 40 + 12},
      {"compressed", 14 + 16, 1},
      {"8 bits per pixel", 14 + 14, 8},
      {"zero width", 14 + 4, 0},
      {"width too large", 14 + 4, kMaxBmpSide + 1},
      {"height too large", 14 + 8, kMaxBmpSide + 1},
      {"most negative height", 14 + 8, 0x80000000u},
      {"header larger than the file", 14, 1000},
      {"rows start past the end", 10, 5000},
      {"palette too large", 14 + 32, 100000},
  };
  for (const Case& c : cases) {
    std::string file = good;
    if (c.at == 0)
      file.resize(c.value);
    else
      Set32(file, c.at, c.value);
    BmpPixels image;
    EXPECT_FALSE(DecodeBmpFile(Bytes(file), file.size(), &image)) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
  BmpPixels image;
  EXPECT_FALSE(DecodeBmpFile(Bytes(good), 20, &image)) << "file header only";
}
