// Image readers: BMP rows and padding, JPEG and its companions, DDS, pixel conversion, alpha
// companions, and hostile files of every kind.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "graphics/image.h"
#include "gfx_test_util.h"

namespace {

// Stores a value low byte first, as BMP and DDS headers keep their fields, by shifting rather than
// copying memory, so the host's byte order plays no part. 0x80112233 at 128 becomes 33 22 11 80.
// There is no bounds check: the caller must have sized the buffer to at least at + 4.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// A BMP with the given header values and `pixelBytes` bytes of pixel data after a 54-byte
// header (no palette).
std::vector<uint8_t> RawBmp(int32_t width, int32_t height, int bits, uint32_t compression,
                            uint32_t offset, size_t pixelBytes) {
  // The filler is non-zero on purpose to be careful with: any header field not written below reads
  // as 0x5A bytes, as do the pixels. A test that needs particular pixels copies them in from byte
  // 54.
  std::vector<uint8_t> b(54 + pixelBytes, 0x5A);
  b[0] = 'B';
  b[1] = 'M';
  // The stored file size is the true one, so a case built here is refused for its own odd field
  // and not for a wrong length.
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, 40);
  // Negative sizes pass through the cast as two's complement, so a height of -2 is stored as
  // 0xFFFFFFFE and reads back as -2.
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, uint16_t(bits));
  Put32(b, 30, compression);
  // The count of palette colours has to be cleared, or the filler would declare 0x5A5A5A5A of
  // them.
  Put32(b, 46, 0);
  return b;
}

// The readers' blocks are released with free, so a plain unique_ptr, which calls delete, would not
// match. The deleter is not run for a null pointer, so a failed read needs no special handling.
struct Freer {
  void operator()(void* p) const { std::free(p); }
};
using Owned = std::unique_ptr<uint8_t, Freer>;

// Sends a picture through the BMP writer and back. A width of 3 makes the packed row differ from
// the stored row at both 24 and 8 bits, so a reader that confuses the two lengths shifts every row
// after the first.
TEST(BmpReader, ThreePixelWideRowsSkipTheirPadding) {
  // 24-bit: rows of 9 bytes padded to 12; stored bottom-up, read top-down.
  ImagePixels picture = MakePicture(3, 4, PatternColour);
  std::vector<uint8_t> file = ImageEncodeBmp24(picture);
  ASSERT_EQ(file.size(), 54u + 12 * 4);
  int w = 0, h = 0, bits = 0;
  Owned pixels(BmpReadMemory(file.data(), file.size(), nullptr, 0, &w, &h, &bits));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(bits, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) {
      // The result is packed, 9 bytes a row without padding, with blue first. Pixel (2, 1) starts
      // at (1 * 3 + 2) * 3 = 15, while PatternColour holds blue in its lowest byte.
      const uint8_t* p = pixels.get() + (y * 3 + x) * 3;
      uint32_t c = picture.pixels[y * 3 + x];
      EXPECT_EQ(p[0], uint8_t(c)) << x << "," << y;
      EXPECT_EQ(p[1], uint8_t(c >> 8));
      EXPECT_EQ(p[2], uint8_t(c >> 16));
    }
  // 8-bit companion: rows of 3 bytes padded to 4, values as stored.
  std::vector<uint8_t> values = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 255};
  std::vector<uint8_t> grey = ImageEncodeBmpGrey(3, 4, values);
  Owned indices(BmpReadMemory(grey.data(), grey.size(), nullptr, 0, &w, &h, &bits));
  ASSERT_TRUE(indices);
  EXPECT_EQ(bits, 8);
  // The 12 bytes compared are 3 x 4 palette indices with the fourth byte of each stored row gone;
  // they are not turned into colours.
  EXPECT_EQ(std::vector<uint8_t>(indices.get(), indices.get() + 12), values);
}

// A negative height marks a file whose first stored row is the top one. One 24-bit pixel takes 3
// bytes padded to 4, so two rows make the 8 data bytes.
TEST(BmpReader, TopDownFileKeepsItsRowOrder) {
  std::vector<uint8_t> file = RawBmp(1, -2, 24, 0, 54, 8);
  const uint8_t rows[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  std::memcpy(file.data() + 54, rows, 8);
  int w = 0, h = 0, bits = 0;
  Owned pixels(BmpReadMemory(file.data(), file.size(), nullptr, 0, &w, &h, &bits));
  ASSERT_TRUE(pixels);
  // The pixel reader gives the height without its sign; the header reader, tested next, keeps it.
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels.get()[0], 1);
  // The second row starts at byte 3, not 4, because the padding is dropped on reading.
  EXPECT_EQ(pixels.get()[3], 4);
}

// The header reader alone works on a file with no pixel data. It makes a negative width positive
// but leaves the height's sign, from which a caller can tell the row order.
TEST(BmpReader, HeaderReportsStoredValues) {
  std::vector<uint8_t> file = RawBmp(-7, -5, 16, 0, 54, 0);
  int w = 0, h = 0, bits = 0;
  ASSERT_TRUE(BmpReadHeaderMemory(file.data(), file.size(), &w, &h, &bits));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, -5);
  EXPECT_EQ(bits, 16);
  // The pixels of a 16-bit file are not read.
  EXPECT_EQ(BmpReadMemory(file.data(), file.size(), nullptr, 0, &w, &h, &bits), nullptr);
}

TEST(BmpReader, HostileFilesGiveNone) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> good = ImageEncodeBmp24(MakePicture(5, 5, PatternColour));
  std::vector<uint8_t> badSignature = good;
  badSignature[0] = 'X';
  // Rows of 5 pixels are 15 bytes padded to 16. Cutting 5 bytes therefore removes the last padding
  // byte and 4 bytes of real pixels, not just padding that a reader could do without.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() - 5);
  // Most entries spoil one thing in an otherwise plausible header. The sizes aim at arithmetic:
  // INT_MIN has no positive counterpart in 32 bits, and 0x10000 x 0x10000 is 2^32, which wraps to
  // 0 in 32 bits and would then appear to fit in the 16 bytes present.
  std::vector<Case> cases = {
      {"empty", {}},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"signature", badSignature},
      {"truncated pixels", truncated},
      {"compressed", RawBmp(2, 2, 24, 1, 54, 16)},
      {"4 bits", RawBmp(2, 2, 4, 0, 54, 8)},
      {"zero width", RawBmp(0, 2, 24, 0, 54, 16)},
      {"INT_MIN height", RawBmp(2, INT32_MIN, 24, 0, 54, 16)},
      {"INT_MIN width", RawBmp(INT32_MIN, 2, 24, 0, 54, 16)},
      {"width near 2^31", RawBmp(0x7FFFFFFF, 1, 24, 0, 54, 16)},
      {"height near 2^31", RawBmp(1, 0x7FFFFFFF, 32, 0, 54, 16)},
      {"width x height x bytes overflows", RawBmp(0x10000, 0x10000, 32, 0, 54, 16)},
      {"negative huge height", RawBmp(1, -0x7FFFFFFF, 8, 0, 54, 16)},
      {"offset past end", RawBmp(2, 2, 24, 0, 0xFFFFFF00u, 16)},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1, bits = -1;
    Owned pixels(BmpReadMemory(c.file.data(), c.file.size(), nullptr, 0, &w, &h, &bits));
    EXPECT_EQ(pixels, nullptr) << c.what;
    DecodedImage image;
    // The general decoder must refuse the same bytes as the BMP reader. The image is not freed
    // because no case is expected to fill it.
    EXPECT_FALSE(ImageDecodeMemory(c.file.data(), c.file.size(), "x.bmp", &image)) << c.what;
  }
  // A given buffer too small for the pixels is not overrun.
  uint8_t small[16];
  int w, h, bits;
  // The picture needs 5 * 5 * 3 = 75 bytes packed, so the call must fail instead of filling the 16
  // that are given.
  EXPECT_EQ(BmpReadMemory(good.data(), good.size(), small, sizeof small, &w, &h, &bits), nullptr);
}

// The general decoder, unlike BmpReadMemory, looks each index up in the palette. The grey writer's
// palette gives equal channels, so 200 (0xC8) becomes 0xFFC8C8C8. The result belongs to the
// DecodedImage and is released with ImageFree.
TEST(BmpReader, EightBitImageDecodesThroughItsPalette) {
  std::vector<uint8_t> grey = ImageEncodeBmpGrey(2, 1, {7, 200});
  DecodedImage image;
  ASSERT_TRUE(ImageDecodeMemory(grey.data(), grey.size(), "g.bmp", &image));
  EXPECT_EQ(image.pixels[0], 0xFF070707u);
  EXPECT_EQ(image.pixels[1], 0xFFC8C8C8u);
  EXPECT_FALSE(image.hasAlpha);
  ImageFree(&image);
}

TEST(KeyMask, ThresholdAndBlackPixels) {
  // 32-bit surface of 3 x 1: value 127 is transparent, 128 opaque; opaque black becomes 1.
  std::vector<uint8_t> companion = ImageEncodeBmpGrey(3, 1, {127, 128, 255});
  uint32_t surface[3] = {0x00123456u, 0x00000000u, 0x00ABCDEFu};
  // The size must match the companion's 3 x 1; 12 is the surface's row length in bytes, 3 pixels
  // of 4. A value has to be above 127 to be kept.
  ASSERT_TRUE(BmpReadKeyMaskMemory(companion.data(), companion.size(), 3, 1, 12, true,
                                   reinterpret_cast<uint8_t*>(surface), 127, PIXEL_32));
  EXPECT_EQ(surface[0], 0u);
  // Zero is what a transparent pixel is set to, so a kept black pixel must become something else.
  // At 32 bits it turns into plain 1, without the 0xFF top byte that the other kept pixel
  // receives.
  EXPECT_EQ(surface[1], 1u);
  EXPECT_EQ(surface[2], 0xFFABCDEFu);
  // 5-5-5: kept pixels get bit 15.
  uint16_t wide[3] = {0x1234, 0, 0x0001};
  ASSERT_TRUE(BmpReadKeyMaskMemory(companion.data(), companion.size(), 3, 1, 6, true,
                                   reinterpret_cast<uint8_t*>(wide), 127, PIXEL_555));
  EXPECT_EQ(wide[0], 0);
  // At 16 bits both steps show: black becomes 1 and then gets bit 15, giving 0x8001. The last
  // pixel was already 1 and ends the same.
  EXPECT_EQ(wide[1], 0x8001);
  EXPECT_EQ(wide[2], 0x8001);
  // Another size or bit depth is not applied.
  EXPECT_FALSE(BmpReadKeyMaskMemory(companion.data(), companion.size(), 4, 1, 16, true,
                                    reinterpret_cast<uint8_t*>(surface), 127, PIXEL_32));
  std::vector<uint8_t> colour = ImageEncodeBmp24(MakePicture(3, 1, PatternColour));
  // The size is right here, so the refusal comes from the companion's 24 bits: masks are taken
  // from 8-bit files only.
  EXPECT_FALSE(BmpReadKeyMaskMemory(colour.data(), colour.size(), 3, 1, 12, true,
                                    reinterpret_cast<uint8_t*>(surface), 127, PIXEL_32));
}

// With the flag set, surface row 0 is matched with the last row in the file. Were the rows taken
// in file order, the 5 would be cleared and the 6 kept.
TEST(KeyMask, BottomUpFlagPicksTheRowOrder) {
  // File rows are stored bottom-up: the first file row is the picture's bottom row.
  std::vector<uint8_t> companion = ImageEncodeBmpGrey(1, 2, {255, 0});  // top opaque
  uint32_t surface[2] = {5, 6};
  ASSERT_TRUE(BmpReadKeyMaskMemory(companion.data(), companion.size(), 1, 2, 4, true,
                                   reinterpret_cast<uint8_t*>(surface), 127, PIXEL_32));
  EXPECT_EQ(surface[0], 0xFF000005u);
  EXPECT_EQ(surface[1], 0u);
}

TEST(PixelConvert, EveryPairOfCodes) {
  const uint8_t bgr[3] = {16, 32, 48};
  uint32_t out32 = 0;
  PixelConvert(bgr, 1, 1, 3, PIXEL_24, PIXEL_32, 4, reinterpret_cast<uint8_t*>(&out32));
  EXPECT_EQ(out32, 0xFF302010u);
  uint16_t out565 = 0;
  PixelConvert(bgr, 1, 1, 3, PIXEL_24, PIXEL_565, 2, reinterpret_cast<uint8_t*>(&out565));
  // Channels are cut by dropping low bits: red 48 >> 3 = 6, green 32 >> 2 = 8, blue 16 >> 3 = 2.
  // In 5-5-5 below, green loses one bit more and becomes 4.
  EXPECT_EQ(out565, uint16_t((6 << 11) | (8 << 5) | 2));
  uint16_t out555 = 0;
  PixelConvert(bgr, 1, 1, 3, PIXEL_24, PIXEL_555, 2, reinterpret_cast<uint8_t*>(&out555));
  EXPECT_EQ(out555, uint16_t((6 << 10) | (4 << 5) | 2));
  uint32_t argb = 0x80FF8040u, copy = 0;
  PixelConvert(reinterpret_cast<uint8_t*>(&argb), 1, 1, 4, PIXEL_32, PIXEL_32, 4,
               reinterpret_cast<uint8_t*>(&copy));
  EXPECT_EQ(copy, argb);
  PixelConvert(reinterpret_cast<uint8_t*>(&argb), 1, 1, 4, PIXEL_32, PIXEL_565, 2,
               reinterpret_cast<uint8_t*>(&out565));
  // The source alpha of 0x80 has no place in 5-6-5 and is dropped without darkening the colour:
  // 255 >> 3 = 31, 128 >> 2 = 32, 64 >> 3 = 8.
  EXPECT_EQ(out565, uint16_t((31 << 11) | (32 << 5) | 8));
  // A 24-bit destination, or an unknown source code, writes nothing.
  uint8_t untouched[4] = {9, 9, 9, 9};
  PixelConvert(bgr, 1, 1, 3, PIXEL_24, PIXEL_24, 3, untouched);
  PixelConvert(bgr, 1, 1, 3, 7, PIXEL_32, 4, untouched);
  EXPECT_EQ(untouched[0], 9);
  // Pitches: two rows of one pixel with padded source rows.
  const uint8_t rows[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  uint32_t two[2];
  PixelConvert(rows, 1, 2, 4, PIXEL_24, PIXEL_32, 4, reinterpret_cast<uint8_t*>(two));
  // The second row must be found by the pitch of 4. Stepping by the 3 bytes of a pixel would read
  // 0, 4, 5 in place of 4, 5, 6.
  EXPECT_EQ(two[1], 0xFF060504u);
}

TEST(Companion, Names) {
  struct Case {
    void (*form)(const char*, char*, size_t);
    const char* path;
    const char* expected;
  };
  // The three forms differ in the extension. The image form swaps it for _a.bmp; the surface form
  // appends _a.bmp after .jpg but replaces .bmp; the background form keeps .jpg. Capitals in the
  // surface and background cases come out in lower case, which matters where file names are
  // case-sensitive.
  const Case cases[] = {
      {CompanionNameImage, "art\\autobitmaps\\btn.jpg", "art\\autobitmaps\\btn_a.bmp"},
      {CompanionNameImage, "a.dds", "a_a.bmp"},
      {CompanionNameSurface, "art\\autobitmaps\\btn.jpg", "art\\autobitmaps\\btn.jpg_a.bmp"},
      {CompanionNameSurface, "A.BMP", "a_a.bmp"},
      {CompanionNameBackground, "art/ui/Title.JPG", "art/ui/title_a.jpg"},
      {CompanionNameBackground, "art/ui/main.jpg", "art/ui/main_a.jpg"},
  };
  for (const Case& c : cases) {
    char out[256];
    c.form(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST(Companion, AlphaIntoTextureUnscaledAndScaled) {
  std::vector<uint8_t> companion = ImageEncodeBmpGrey(2, 2, {127, 0, 255, 64});
  // Unscaled in the corner of a larger texture: texels outside the image keep their alpha.
  std::vector<uint32_t> texels(3 * 3, 0xFF112233u);
  // The image is 2 x 2 in a 3 x 3 texture, so its second row lands on texels 3 and 4, not 2 and 3.
  // Only the top byte changes: 127 gives 0x7F112233 and 64 gives 0x40112233.
  ASSERT_TRUE(TextureApplyAlphaMemory(texels.data(), 3, 3, 3, 2, 2, true, companion.data(),
                                      companion.size()));
  EXPECT_EQ(texels[0], 0x7F112233u);
  EXPECT_EQ(texels[1], 0x00112233u);
  EXPECT_EQ(texels[3], 0xFF112233u);
  EXPECT_EQ(texels[4], 0x40112233u);
  EXPECT_EQ(texels[2], 0xFF112233u);
  EXPECT_EQ(texels[8], 0xFF112233u);
  // Scaled: a 4 x 4 texture samples the 2 x 2 values.
  std::vector<uint32_t> scaled(16, 0xFF000000u);
  ASSERT_TRUE(TextureApplyAlphaMemory(scaled.data(), 4, 4, 4, 2, 2, false, companion.data(),
                                      companion.size()));
  EXPECT_EQ(scaled[0] >> 24, 127u);
  // Each value covers a 2 x 2 block of texels and is repeated, not blended: texel 1 still has 127
  // and texel 2 jumps to 0. Texel 15, at (3, 3), takes value (1, 1), which is 64.
  EXPECT_EQ(scaled[1] >> 24, 127u);
  EXPECT_EQ(scaled[2] >> 24, 0u);
  EXPECT_EQ(scaled[15] >> 24, 64u);
  // A companion with fewer values than the image has pixels is not applied.
  std::vector<uint8_t> small = ImageEncodeBmpGrey(1, 1, {9});
  std::vector<uint32_t> kept(4, 0xFF000000u);
  EXPECT_FALSE(TextureApplyAlphaMemory(kept.data(), 2, 2, 2, 2, 2, true, small.data(), small.size()));
  EXPECT_EQ(kept[3], 0xFF000000u);
  EXPECT_FALSE(TextureApplyAlphaMemory(kept.data(), 2, 2, 2, 2, 2, true, nullptr, 0));
}

// JPEG is lossy, so levels are compared with a small tolerance. The output has 4 bytes a pixel,
// blue first, which is why 0xC0 is expected at byte 0 of colour 0x3080C0.
TEST(JpegReader, DecodesColourAndGrey) {
  ImagePixels flat = MakePicture(16, 8, [](int, int) { return 0xFF3080C0u; });
  std::vector<uint8_t> file = ImageEncodeJpeg(flat, 95);
  int w = 0, h = 0;
  Owned pixels(JpegReadMemory(file.data(), file.size(), nullptr, 0, &w, &h, true));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  const uint8_t* p = pixels.get();
  EXPECT_NEAR(p[0], 0xC0, 3);
  EXPECT_NEAR(p[1], 0x80, 3);
  EXPECT_NEAR(p[2], 0x30, 3);
  std::vector<uint8_t> grey = ImageEncodeJpegGrey(8, 8, std::vector<uint8_t>(64, 100), 95);
  Owned greys(JpegReadMemory(grey.data(), grey.size(), nullptr, 0, &w, &h, true));
  ASSERT_TRUE(greys);
  EXPECT_NEAR(greys.get()[0], 100, 2);
  // A one-channel file is spread over the colour channels, so blue and red agree exactly even
  // though the level itself may be slightly off.
  EXPECT_EQ(greys.get()[0], greys.get()[2]);
  // A given buffer keeps its alpha bytes; one too small is not overrun.
  std::vector<uint8_t> buffer(16 * 8 * 4, 0x42);
  ASSERT_TRUE(JpegReadMemory(file.data(), file.size(), buffer.data(), buffer.size(), &w, &h, true));
  EXPECT_EQ(buffer[3], 0x42);
  // The picture needs 16 * 8 * 4 = 512 bytes. Only the stated size of 100 tells the reader that it
  // may not write them.
  EXPECT_EQ(JpegReadMemory(file.data(), file.size(), buffer.data(), 100, &w, &h, true), nullptr);
}

TEST(JpegReader, FatalErrorShowsTheLibraryMessage) {
  TempFolder folder;
  std::vector<uint8_t> garbage(200, 0x11);
  // FF D8 is the marker that opens a JPEG, so the library accepts the start and fails on the bytes
  // after it.
  garbage[0] = 0xFF;
  garbage[1] = 0xD8;
  WriteBytes("bad.jpg", garbage);
  // The sizes start at 7 so that the later check for 0 proves the reader resets them on failure.
  int w = 7, h = 7;
  testing::internal::CaptureStderr();
  EXPECT_EQ(JpegRead("bad.jpg", nullptr, 0, &w, &h), nullptr);
  std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("JPEG Fatal Error"), std::string::npos) << shown;
  EXPECT_EQ(w, 0);
  EXPECT_EQ(JpegRead("missing.jpg", nullptr, 0, &w, &h), nullptr);
}

TEST(JpegReader, HostileFilesGiveNone) {
  std::vector<uint8_t> good = ImageEncodeJpeg(MakePicture(8, 8, PatternColour), 90);
  std::vector<uint8_t> garbage(500, 0xA7);
  garbage[0] = 0xFF;
  garbage[1] = 0xD8;
  // A header claiming 65500 x 65500 pixels in a few hundred bytes.
  std::vector<uint8_t> huge = good;
  // Finds the baseline frame header, FF C0. Two length bytes and one precision byte follow it,
  // then the height at i + 5 and the width at i + 7, high byte first; FF DC is 65500. The i + 8
  // bound keeps these writes inside the file.
  for (size_t i = 0; i + 8 < huge.size(); ++i) {
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = huge[i + 7] = 0xFF;
      huge[i + 6] = huge[i + 8] = 0xDC;
      break;
    }
  }
  const std::vector<uint8_t>* files[] = {&garbage, &huge};
  for (const std::vector<uint8_t>* file : files) {
    int w = 0, h = 0;
    EXPECT_EQ(JpegReadMemory(file->data(), file->size(), nullptr, 0, &w, &h, true), nullptr);
  }
  int w = 0, h = 0;
  // Twenty bytes keep a valid opening but end before any picture data, which tests running out of
  // input rather than meeting bad input.
  std::vector<uint8_t> header(good.begin(), good.begin() + 20);
  EXPECT_EQ(JpegReadMemory(header.data(), header.size(), nullptr, 0, &w, &h, true), nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(JpegReadMemory(nullptr, 0, nullptr, 0, &w, &h, true), nullptr);
}

// A DDS header for the given size, format and mip count, followed by `dataBytes` bytes.
std::vector<uint8_t> Dds(uint32_t width, uint32_t height, const char* fourCc, int bits,
                         uint32_t alphaMask, int mips, size_t dataBytes) {
  // Unlike RawBmp, unset fields are zero here. That leaves the bit count and masks empty for
  // block-compressed files, and makes the untouched pixel data known.
  std::vector<uint8_t> b(128 + dataBytes, 0);
  // Stored low byte first, this is the text "DDS " that opens the file. The 124 after it is the
  // header's length without these 4 bytes, so data starts at 128.
  Put32(b, 0, 0x20534444);
  Put32(b, 4, 124);
  // The flag for a mip count is set only when there is one, so passing 0 gives a file that does
  // not declare mips.
  Put32(b, 8, 0x1007 | (mips > 0 ? 0x20000 : 0));
  Put32(b, 12, height);
  Put32(b, 16, width);
  Put32(b, 28, uint32_t(mips));
  Put32(b, 76, 32);
  if (fourCc) {
    Put32(b, 80, 0x4);
    std::memcpy(&b[84], fourCc, 4);
  } else {
    // The pixel format is flagged as having alpha only with a non-zero mask; the tests use this to
    // tell ARGB from XRGB files.
    Put32(b, 80, 0x40 | (alphaMask ? 1 : 0));
    Put32(b, 88, uint32_t(bits));
    Put32(b, 92, 0x00FF0000);
    Put32(b, 96, 0x0000FF00);
    Put32(b, 100, 0x000000FF);
    Put32(b, 104, alphaMask);
  }
  return b;
}

TEST(DdsReader, FormatsAndMipCounts) {
  std::vector<uint8_t> argb = Dds(2, 1, nullptr, 32, 0xFF000000u, 0, 8);
  Put32(argb, 128, 0x80112233u);
  Put32(argb, 132, 0xFF445566u);
  int w = 0, h = 0;
  bool alpha = false;
  std::unique_ptr<uint32_t, Freer> pixels(DdsReadMemory(argb.data(), argb.size(), &w, &h, &alpha));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels.get()[0], 0x80112233u);
  EXPECT_EQ(pixels.get()[1], 0xFF445566u);
  EXPECT_TRUE(alpha);
  EXPECT_EQ(DdsMipCountMemory(argb.data(), argb.size()), 1);
  // No alpha mask: opaque, whatever the unused byte holds.
  std::vector<uint8_t> xrgb = Dds(2, 1, nullptr, 32, 0, 0, 8);
  Put32(xrgb, 128, 0x80112233u);
  Put32(xrgb, 132, 0x00445566u);
  // Resetting the pointer frees the previous picture, so one owner serves all the formats in this
  // test.
  pixels.reset(DdsReadMemory(xrgb.data(), xrgb.size(), &w, &h, &alpha));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels.get()[0], 0xFF112233u);
  EXPECT_EQ(pixels.get()[1], 0xFF445566u);

  // DXT1: one 4 x 4 block, colour 0 pure red (5-6-5), every index 0; 3 mips declared.
  std::vector<uint8_t> dxt1 = Dds(4, 4, "DXT1", 0, 0, 3, 8 * 3);
  Put16(dxt1, 128, 0xF800);
  pixels.reset(DdsReadMemory(dxt1.data(), dxt1.size(), &w, &h, &alpha));
  ASSERT_TRUE(pixels);
  // The last of the block's 16 pixels is checked. The 5-bit red of 31 must widen to a full 255,
  // not to 248.
  EXPECT_EQ(pixels.get()[15], 0xFFFF0000u);
  EXPECT_FALSE(alpha);
  EXPECT_EQ(DdsMipCountMemory(dxt1.data(), dxt1.size()), 3);

  // DXT5: alpha end points 255 and 0, index 1 everywhere gives 0.
  std::vector<uint8_t> dxt5 = Dds(4, 4, "DXT5", 0, 0, 0, 16);
  dxt5[128] = 255;
  dxt5[129] = 0;
  // Spreads the 3-bit index 1 over all 16 pixels. Bits 0, 3, 6, 9 and so on are set, low bit
  // first, which repeats every three bytes as 0x49, 0x92, 0x24.
  for (int i = 0; i < 6; ++i) dxt5[130 + i] = i % 3 == 0 ? 0x49 : i % 3 == 1 ? 0x92 : 0x24;
  pixels.reset(DdsReadMemory(dxt5.data(), dxt5.size(), &w, &h, &alpha));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels.get()[0] >> 24, 0u);
  EXPECT_TRUE(alpha);

  // The mip counter has no failure value: no data, or data that is not DDS, counts as one level.
  EXPECT_EQ(DdsMipCountMemory(nullptr, 0), 1);
  std::vector<uint8_t> notDds(200, 1);
  EXPECT_EQ(DdsMipCountMemory(notDds.data(), notDds.size()), 1);
}

TEST(DdsReader, HostileFilesGiveNone) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> good = Dds(4, 4, "DXT1", 0, 0, 1, 8);
  // An 8 x 8 DXT1 level needs four blocks, 32 bytes, and three levels of a 4 x 4 picture need 24,
  // so 8 bytes are too few for both. The 40-level case has ample data and must be refused because
  // 4 x 4 halves down to 1 x 1 in three levels.
  std::vector<Case> cases = {
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"missing level 0", Dds(8, 8, "DXT1", 0, 0, 1, 8)},
      {"mips beyond the file", Dds(4, 4, "DXT1", 0, 0, 3, 8)},
      {"more mips than sizes", Dds(4, 4, "DXT1", 0, 0, 40, 8 * 40)},
      {"huge size", Dds(0x7FFFFFFF, 0x7FFFFFFF, nullptr, 32, 0, 0, 64)},
      {"zero size", Dds(0, 4, "DXT1", 0, 0, 0, 64)},
      {"unknown fourCC", Dds(4, 4, "ATI2", 0, 0, 0, 64)},
      {"odd bit count", Dds(2, 2, nullptr, 12, 0, 0, 64)},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    bool alpha = false;
    std::unique_ptr<uint32_t, Freer> pixels(DdsReadMemory(c.file.data(), c.file.size(), &w, &h, &alpha));
    EXPECT_EQ(pixels, nullptr) << c.what;
  }
}

TEST(Background, JpegTakesAlphaFromItsGreyCompanion) {
  TempFolder folder;
  ImagePixels picture = MakePicture(16, 8, [](int, int) { return 0xFF808080u; });
  WriteBytes("art/ui/Pic.JPG", ImageEncodeJpeg(picture, 95));
  std::vector<uint8_t> alpha(16 * 8);
  // The change from 0 to 200 falls at column 8, on the edge of JPEG's 8 x 8 blocks. Each block is
  // flat, so the left half decodes to exactly 0, as the check for transparent black needs.
  for (int i = 0; i < 16 * 8; ++i) alpha[i] = (i % 16) < 8 ? 0 : 200;
  // The companion is written in lower case although the picture is Pic.JPG, because that is the
  // name the loader forms.
  WriteBytes("art/ui/pic_a.jpg", ImageEncodeJpegGrey(16, 8, alpha, 100));
  BackgroundPicture loaded;
  ASSERT_TRUE(BackgroundLoad("art/ui/Pic.JPG", &loaded));
  EXPECT_EQ(loaded.formatCode, PIXEL_32);
  EXPECT_EQ(loaded.pitch, 64);
  const uint32_t* p = reinterpret_cast<const uint32_t*>(loaded.pixels);
  EXPECT_EQ(p[0], 0u);                     // alpha 0: transparent black
  EXPECT_NEAR(int(p[12] >> 24), 200, 3);   // the companion's grey level
  EXPECT_NEAR(int(p[12] & 255), 128, 3);   // colour kept
  // The same object is loaded again below, so its pixels are released first.
  BackgroundFree(&loaded);

  // A .bmp picture: 24-bit pixels, no companion.
  WriteBytes("b.bmp", ImageEncodeBmp24(MakePicture(5, 3, PatternColour)));
  ASSERT_TRUE(BackgroundLoad("b.bmp", &loaded));
  EXPECT_EQ(loaded.formatCode, PIXEL_24);
  // The pitch is the packed 5 * 3 = 15 bytes, not the 16 of a row in the file.
  EXPECT_EQ(loaded.pitch, 15);
  BackgroundFree(&loaded);
  EXPECT_FALSE(BackgroundLoad("", &loaded));
  EXPECT_FALSE(BackgroundLoad("missing.bmp", &loaded));
}

// Every reader over many corrupted copies of valid files: whatever comes out must stay within
// what was read (the sanitizer build checks every access).
TEST(Readers, CorruptedFilesStayInBounds) {
  std::vector<std::vector<uint8_t>> seeds = {
      ImageEncodeBmp24(MakePicture(5, 3, PatternColour)),
      ImageEncodeBmpGrey(3, 3, std::vector<uint8_t>(9, 77)),
      ImageEncodeJpeg(MakePicture(16, 16, PatternColour), 80),
      Dds(4, 4, "DXT5", 0, 0, 3, 16 * 3),
      Dds(3, 2, nullptr, 32, 0xFF000000u, 0, 24),
  };
  // A fixed start value makes each run produce the same files, so a failure can be repeated.
  uint32_t random = 12345;
  // The low bits of this kind of generator repeat after a few steps, and the remainders taken
  // below depend on them, so the lowest 8 are shifted away.
  auto next = [&random] { return (random = random * 1103515245u + 12345u) >> 8; };
  for (const std::vector<uint8_t>& seed : seeds) {
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> file = seed;
      int changes = 1 + int(next() % 8);
      for (int c = 0; c < changes; ++c) file[next() % file.size()] = uint8_t(next());
      // About one round in four is also cut short, possibly to nothing. This comes after the byte
      // changes, since those take a remainder by the file's size and need it non-zero.
      if (next() % 4 == 0) file.resize(next() % file.size());
      DecodedImage image;
      if (ImageDecodeMemory(file.data(), file.size(), "x", &image)) {
        ASSERT_GT(image.width, 0);
        ASSERT_GT(image.height, 0);
        // Reading the last pixel proves that the block is as large as the reported size. Being
        // volatile, the read cannot be optimised away.
        volatile uint32_t last = image.pixels[size_t(image.width) * image.height - 1];
        (void)last;
        ImageFree(&image);
      }
      int w, h, bits;
      // Most results here may be null, which free accepts. The sizes are left unread, since a
      // failed read need not have set them.
      std::free(BmpReadMemory(file.data(), file.size(), nullptr, 0, &w, &h, &bits));
      std::vector<uint32_t> texels(16 * 16, 0);
      TextureApplyAlphaMemory(texels.data(), 16, 16, 16, 5, 3, true, file.data(), file.size());
      std::vector<uint32_t> surface(3 * 3, 0);
      BmpReadKeyMaskMemory(file.data(), file.size(), 3, 3, 12, true,
                           reinterpret_cast<uint8_t*>(surface.data()), 127, PIXEL_32);
      DdsMipCountMemory(file.data(), file.size());
    }
  }
}

}  // namespace
