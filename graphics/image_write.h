// Image writers shared by the art tools and the tests: the formats the game's readers take.
//   ImageEncodeBmp24     24-bit uncompressed BMP (rows bottom-up, padded to 4 bytes)
//   ImageEncodeBmpGrey   8-bit BMP with a grey palette whose index equals the grey level
//                        (the "_a.bmp" alpha companions)
//   ImageEncodeJpeg      JPEG through libjpeg-turbo, colour or grey (the "_a.jpg" companions)
//   ImageEncodeIco       Windows icon with one 32-bit entry per size
//   ImageWriteFile       writes encoded bytes to a temporary file renamed into place
// Pixels are 0xAARRGGBB words, rows top-down, `width` words per row. Every encoder is a pure
// function of its input, so generated files have the same bytes on every build.
#pragma once

#include <cstdint>
#include <vector>

struct ImagePixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
};

// 24-bit BMP of the colour channels; alpha is dropped. Empty result for a bad size.
std::vector<uint8_t> ImageEncodeBmp24(const ImagePixels& image);
// 8-bit grey BMP of `values` (width * height bytes, rows top-down).
std::vector<uint8_t> ImageEncodeBmpGrey(int width, int height, const std::vector<uint8_t>& values);
// 8-bit grey BMP of the image's alpha channel: the alpha companion of `image`.
std::vector<uint8_t> ImageEncodeAlphaBmp(const ImagePixels& image);
// Baseline JPEG of the colour channels at `quality` (1 to 100), 4:4:4 sampling.
std::vector<uint8_t> ImageEncodeJpeg(const ImagePixels& image, int quality);
// Grey JPEG of `values` (width * height bytes).
std::vector<uint8_t> ImageEncodeJpegGrey(int width, int height, const std::vector<uint8_t>& values,
                                         int quality);
// Icon file holding every image of `sizes` (each square, at most 256) as 32-bit BGRA with mask.
std::vector<uint8_t> ImageEncodeIco(const std::vector<ImagePixels>& sizes);

// Writes `bytes` to `path` through a temporary file beside it; false on any failure or when
// `bytes` is empty.
bool ImageWriteFile(const char* path, const std::vector<uint8_t>& bytes);
