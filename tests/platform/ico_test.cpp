// The icon reader: BMP images of each depth with their AND mask, PNG images, the largest image
// chosen, and damaged files refused without reading out of bounds.
#include "platform/ico.h"

#include <gtest/gtest.h>
#include <png.h>
#include <cstring>
#include <vector>

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A device-independent bitmap of a 2 x 2 icon: top-left red, top-right green, bottom-left blue,
// bottom-right masked out (transparent).
std::vector<uint8_t> Dib(int bits) {
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, 2);
  Put32(out, 4);  // height doubled: picture and mask
  Put16(out, 1);
  Put16(out, bits);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  const uint32_t colours[4] = {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00};  // BGR words, by row
  if (bits == 1) {
    // Palette: 0 blue-ish black, 1 red; rows bottom-up, one bit per pixel, 4-byte rows.
    Put32(out, 0x000000FF);  // index 0: blue
    Put32(out, 0x00FF0000);  // index 1: red
    out.insert(out.end(), {0x00, 0, 0, 0});  // bottom row: blue, blue
    out.insert(out.end(), {0x80, 0, 0, 0});  // top row: red, blue
  } else {
    // Bottom row first: blue, white; then red, green.
    for (int i = 0; i < 4; ++i) {
      uint32_t c = colours[i];
      out.push_back(c & 0xFF);
      out.push_back((c >> 8) & 0xFF);
      out.push_back((c >> 16) & 0xFF);
      if (bits == 32) out.push_back(0);  // no alpha: the mask decides
      if (bits == 24 && i % 2 == 1) out.insert(out.end(), {0, 0});  // row padding to 4 bytes
    }
  }
  out.insert(out.end(), {0x40, 0, 0, 0});  // mask, bottom row: right pixel transparent
  out.insert(out.end(), {0x00, 0, 0, 0});
  return out;
}

std::vector<uint8_t> Png(int size) {
  std::vector<uint32_t> pixels(size * size, 0x80112233u);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = size;
  image.height = size;
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t bytes = 0;
  png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(bytes);
  png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels.data(), 0, nullptr);
  out.resize(bytes);
  return out;
}

std::vector<uint8_t> Ico(const std::vector<std::pair<int, std::vector<uint8_t>>>& images) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, images.size());
  uint32_t offset = 6 + 16 * images.size();
  for (const auto& image : images) {
    out.push_back(image.first & 0xFF);
    out.push_back(image.first & 0xFF);
    out.insert(out.end(), {0, 0});
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, image.second.size());
    Put32(out, offset);
    offset += image.second.size();
  }
  for (const auto& image : images) out.insert(out.end(), image.second.begin(), image.second.end());
  return out;
}

TEST(IcoReader, BitmapDepthsWithTheirMask) {
  for (int bits : {24, 32}) {
    std::vector<uint8_t> file = Ico({{2, Dib(bits)}});
    IcoImage image;
    ASSERT_TRUE(IcoRead(file.data(), file.size(), &image)) << bits;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u) << bits;  // top-left red
    EXPECT_EQ(image.pixels[1], 0xFF00FF00u) << bits;  // top-right green
    EXPECT_EQ(image.pixels[2], 0xFF0000FFu) << bits;  // bottom-left blue
    EXPECT_EQ(image.pixels[3], 0x00000000u) << bits;  // masked out
  }
  std::vector<uint8_t> file = Ico({{2, Dib(1)}});
  IcoImage image;
  ASSERT_TRUE(IcoRead(file.data(), file.size(), &image));
  EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(image.pixels[1], 0xFF0000FFu);
  EXPECT_EQ(image.pixels[3], 0u);
}

TEST(IcoReader, LargestImageAndPng) {
  std::vector<uint8_t> file = Ico({{2, Dib(32)}, {16, Png(16)}});
  IcoImage image;
  ASSERT_TRUE(IcoRead(file.data(), file.size(), &image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.pixels[0], 0x80112233u);
}

TEST(IcoReader, DamagedFilesAreRefused) {
  std::vector<uint8_t> good = Ico({{2, Dib(32)}});
  std::vector<std::vector<uint8_t>> bad;
  for (size_t cut : {0, 5, 21, 30, 60}) bad.push_back({good.begin(), good.begin() + cut});
  std::vector<uint8_t> wrongType = good;
  wrongType[2] = 2;  // a cursor file
  bad.push_back(wrongType);
  std::vector<uint8_t> offsetPast = good;
  offsetPast[18] = 0xF0;  // image offset far past the end
  bad.push_back(offsetPast);
  std::vector<uint8_t> hugeWidth = good;
  hugeWidth[22 + 4 + 3] = 0x7F;  // DIB width near 2^31
  bad.push_back(hugeWidth);
  std::vector<uint8_t> noEntries = good;
  noEntries[4] = 0;
  bad.push_back(noEntries);
  std::vector<uint8_t> brokenPng = Ico({{16, Png(16)}});
  brokenPng.resize(brokenPng.size() - 20);
  bad.push_back(Ico({{16, std::vector<uint8_t>(brokenPng.begin() + 22, brokenPng.end())}}));
  for (size_t i = 0; i < bad.size(); ++i) {
    IcoImage image;
    EXPECT_FALSE(IcoRead(bad[i].data(), bad[i].size(), &image)) << "case " << i;
  }
  IcoImage image;
  EXPECT_FALSE(IcoReadFile("no/such/icon.ico", &image));
}
}  // namespace
