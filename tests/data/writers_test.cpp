// The shared writers produce exactly the layouts the game's readers take.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "audio/wave_write.h"
#include "graphics/image_write.h"

namespace {

// Puts the value together low byte first, the byte order of BMP, ICO and WAV fields. The indexing
// is unchecked, so a test asserts the buffer's size before reading fields. Each byte is widened to
// unsigned before the shift, so a top byte of 0x80 or more never reaches a sign bit.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint32_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}

// Gives neighbouring pixels different values, so a swapped row, column or channel shows up. The
// layout is alpha, red, green, blue from the top byte down: in a 3 by 2 image, x = 2, y = 1 gives
// 0x51141403. In larger images the terms outgrow 8 bits and run into the next channel, so compare
// whole pixels there.
ImagePixels Pattern(int width, int height) {
  ImagePixels image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.push_back(uint32_t(x * 40 + y) << 24 | uint32_t(x * 10) << 16 |
                             uint32_t(y * 20) << 8 | uint32_t(x + y));
    }
  }
  return image;
}

TEST(ImageWrite, Bmp24RowsArePaddedAndBottomUp) {
  ImagePixels image = Pattern(3, 2);
  std::vector<uint8_t> bmp = ImageEncodeBmp24(image);
  // 54 is the 14-byte file header plus the 40-byte info header. Three pixels take 9 bytes, padded
  // to 12 because BMP rows end on a 4-byte boundary.
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Get32(bmp, 2), bmp.size());
  EXPECT_EQ(Get32(bmp, 10), 54u);
  EXPECT_EQ(Get32(bmp, 18), 3u);
  // A positive height is what marks the rows as stored bottom-up.
  EXPECT_EQ(Get32(bmp, 22), 2u);
  EXPECT_EQ(Get16(bmp, 28), 24u);
  EXPECT_EQ(Get32(bmp, 30), 0u);
  // First stored row is the bottom picture row (y = 1): blue, green, red per pixel, 3 pad bytes.
  for (int x = 0; x < 3; ++x) {
    uint32_t p = image.pixels[size_t(3 + x)];
    EXPECT_EQ(bmp[54 + size_t(x) * 3 + 0], uint8_t(p));
    EXPECT_EQ(bmp[54 + size_t(x) * 3 + 1], uint8_t(p >> 8));
    EXPECT_EQ(bmp[54 + size_t(x) * 3 + 2], uint8_t(p >> 16));
  }
  EXPECT_EQ(bmp[54 + 9], 0);
  EXPECT_EQ(bmp[54 + 12], uint8_t(image.pixels[0]));
}

TEST(ImageWrite, AlphaCompanionIsGreyEightBitOfTheSameSize) {
  ImagePixels image = Pattern(3, 2);
  std::vector<uint8_t> bmp = ImageEncodeAlphaBmp(image);
  // The 1024 bytes are a palette of 256 four-byte entries, and each 3-byte row is padded to 4.
  ASSERT_EQ(bmp.size(), 54u + 1024 + 2 * 4);
  EXPECT_EQ(Get32(bmp, 10), 54u + 1024);
  EXPECT_EQ(Get32(bmp, 18), 3u);
  EXPECT_EQ(Get32(bmp, 22), 2u);
  EXPECT_EQ(Get16(bmp, 28), 8u);
  for (uint32_t level : {0u, 127u, 255u}) {
    // Entry 127 must read 0x007F7F7F: equal blue, green and red with a zero fourth byte, so a
    // pixel's index is its grey level.
    EXPECT_EQ(Get32(bmp, 54 + level * 4), level * 0x010101u) << level;
  }
  size_t pixels = 54 + 1024;
  EXPECT_EQ(bmp[pixels + 0], uint8_t(image.pixels[3] >> 24));  // bottom row first
  EXPECT_EQ(bmp[pixels + 2], uint8_t(image.pixels[5] >> 24));
  EXPECT_EQ(bmp[pixels + 3], 0);  // padding
  EXPECT_EQ(bmp[pixels + 4], uint8_t(image.pixels[0] >> 24));
}

TEST(ImageWrite, BadInputGivesNothing) {
  ImagePixels empty;
  ImagePixels shortPixels = Pattern(4, 4);
  // Leaves 15 pixels for a 4 by 4 image, so the stated size no longer matches the data.
  shortPixels.pixels.pop_back();
  ImagePixels notSquare = Pattern(4, 2);
  EXPECT_TRUE(ImageEncodeBmp24(empty).empty());
  EXPECT_TRUE(ImageEncodeBmp24(shortPixels).empty());
  EXPECT_TRUE(ImageEncodeJpeg(shortPixels, 90).empty());
  EXPECT_TRUE(ImageEncodeBmpGrey(2, 2, {1, 2, 3}).empty());
  EXPECT_TRUE(ImageEncodeIco({notSquare}).empty());
  EXPECT_TRUE(ImageEncodeIco({}).empty());
  EXPECT_FALSE(ImageWriteFile("/nonexistent-folder/x.bmp", {1}));
}

TEST(ImageWrite, JpegDecodesToTheSameSizeAndColours) {
  ImagePixels image;
  image.width = 40;
  image.height = 24;
  // One flat colour keeps the JPEG loss small enough for the tolerance of 3 below.
  image.pixels.assign(40 * 24, 0xFF3080C0u);
  for (bool grey : {false, true}) {
    std::vector<uint8_t> jpeg =
        grey ? ImageEncodeJpegGrey(40, 24, std::vector<uint8_t>(40 * 24, 200), 95)
             : ImageEncodeJpeg(image, 95);
    ASSERT_FALSE(jpeg.empty());
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this vector, so it must outlive the decoder.
    jpeg_mem_src(&info, jpeg.data(), (unsigned long)jpeg.size());
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&info);
    EXPECT_EQ(info.output_width, 40u);
    EXPECT_EQ(info.output_height, 24u);
    EXPECT_EQ(info.output_components, grey ? 1 : 3);
    std::vector<uint8_t> row(40 * size_t(info.output_components));
    JSAMPROW rowPointer = row.data();
    jpeg_read_scanlines(&info, &rowPointer, 1);
    if (grey) {
      EXPECT_NEAR(row[0], 200, 2);
    } else {
      EXPECT_NEAR(row[0], 0x30, 3);
      EXPECT_NEAR(row[1], 0x80, 3);
      EXPECT_NEAR(row[2], 0xC0, 3);
    }
    // Only one of the 24 rows was read, and jpeg_finish_decompress would report an error for the
    // rest; aborting is allowed at this point.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
  }
}

TEST(ImageWrite, IcoDirectoryPointsAtEachEntry) {
  ImagePixels small = Pattern(16, 16);
  small.pixels[0] &= 0x00FFFFFFu;  // one transparent pixel: its mask bit is set
  ImagePixels large = Pattern(32, 32);
  std::vector<uint8_t> ico = ImageEncodeIco({small, large});
  ASSERT_GE(ico.size(), 6u + 32);
  EXPECT_EQ(Get16(ico, 0), 0u);
  EXPECT_EQ(Get16(ico, 2), 1u);
  EXPECT_EQ(Get16(ico, 4), 2u);
  size_t expectedOffset = 6 + 32;
  for (size_t i = 0; i < 2; ++i) {
    size_t entry = 6 + i * 16;
    uint32_t n = i == 0 ? 16 : 32;
    EXPECT_EQ(ico[entry], n);
    EXPECT_EQ(Get16(ico, entry + 6), 32u);
    uint32_t size = Get32(ico, entry + 8);
    uint32_t offset = Get32(ico, entry + 12);
    EXPECT_EQ(offset, expectedOffset);
    // Info header, 32-bit colours, then a one-bit mask with rows padded to 4 bytes. For n = 16
    // that is 40 + 1024 + 64 = 1128, so the second image starts at 38 + 1128 = 1166.
    EXPECT_EQ(size, 40 + n * n * 4 + ((n + 31) / 32) * 4 * n);
    EXPECT_EQ(Get32(ico, offset + 4), n);
    // An icon's info header counts the colour rows and the mask rows together, hence twice the
    // height.
    EXPECT_EQ(Get32(ico, offset + 8), n * 2);
    expectedOffset += size;
  }
  EXPECT_EQ(expectedOffset, ico.size());
  // Top-left pixel is in the last colour row; its mask bit is the top bit of the last mask row.
  size_t body = 6 + 32;
  EXPECT_EQ(Get32(ico, body + 40 + 15 * 64), small.pixels[0]);
  // Exactly 0x80 also proves that the next seven pixels, whose alpha is not zero, stay unmasked.
  EXPECT_EQ(ico[body + 40 + 16 * 64 + 15 * 4], 0x80);
}

TEST(WaveWrite, HeaderAndSamples) {
  const int16_t samples[] = {0, 1, -1, 32767, -32768, 1234};
  // The 3 counts frames, not samples: 3 frames of 2 channels use all six values, 12 bytes.
  std::vector<uint8_t> wav = WaveEncode(samples, 3, 2, 22050);
  ASSERT_EQ(wav.size(), 44u + 12);
  EXPECT_EQ(std::memcmp(&wav[0], "RIFF", 4), 0);
  EXPECT_EQ(Get32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(&wav[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(Get32(wav, 16), 16u);
  EXPECT_EQ(Get16(wav, 20), 1u);
  EXPECT_EQ(Get16(wav, 22), 2u);
  EXPECT_EQ(Get32(wav, 24), 22050u);
  // Bytes per second: the rate times the 4 bytes of a stereo 16-bit frame.
  EXPECT_EQ(Get32(wav, 28), 22050u * 4);
  EXPECT_EQ(Get16(wav, 32), 4u);
  EXPECT_EQ(Get16(wav, 34), 16u);
  EXPECT_EQ(std::memcmp(&wav[36], "data", 4), 0);
  EXPECT_EQ(Get32(wav, 40), 12u);
  EXPECT_EQ(Get16(wav, 44 + 6), 0x7FFFu);
  EXPECT_EQ(Get16(wav, 44 + 8), 0x8000u);
  EXPECT_TRUE(WaveEncode(samples, 3, 0, 22050).empty());
  EXPECT_TRUE(WaveEncode(samples, 3, 1, 0).empty());
}

TEST(WaveWrite, FloatConversionRoundsAndClips) {
  // Inputs of 1.5 and -1.5 must stop at the uneven 16-bit limits instead of wrapping round.
  std::vector<int16_t> out = WaveFromFloat({0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 1.0f / 32767.0f});
  EXPECT_EQ(out, (std::vector<int16_t>{0, 16384, -16384, 32767, -32768, 1}));
}

}  // namespace
