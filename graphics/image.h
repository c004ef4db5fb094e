// Image files: the BMP reader, the JPEG reader (libjpeg), the DDS reader, the pixel-format
// converter and the alpha companions. Every reader takes a path or a memory buffer, checks every
// size against the data it has, and gives none for truncated or garbage input.
//
// Pixel layouts: 32-bit = 0xAARRGGBB little-endian (bytes B, G, R, A); 24-bit = B, G, R;
// 5-6-5 and 5-5-5 16-bit. Buffers handed out by the readers are allocated with malloc: free()
// them (or ImageFree).
#pragma once

#include <cstddef>
#include <cstdint>

// Pixel format codes of PixelConvert and the DirectDraw companion reader.
enum : int {
  PIXEL_555 = 1,
  PIXEL_565 = 2,
  PIXEL_32 = 3,
  PIXEL_24 = 4,
};
int PixelBytes(int code);  // 0 -> 1, 1 -> 2, 2 -> 2, 3 -> 4, 4 -> 3; 0 for others

// The picture buffer of a background load.
constexpr size_t kPictureBufferBytes = 3145728;

// BMP headers: success needs "BM", complete headers and compression 0. Width is the absolute
// value of the stored width, height as stored.
bool BmpReadHeader(const char* path, int* width, int* height, int* bitsPerPixel);
bool BmpReadHeaderMemory(const uint8_t* data, size_t size, int* width, int* height,
                         int* bitsPerPixel);
// BMP pixels (8, 24 or 32 bits, uncompressed) as stored, rows top-down without padding; an 8-bit
// file gives palette indices. buffer none: a new buffer is allocated; otherwise the pixels must
// fit into capacity bytes. A path without "." gets ".BMP". Height comes back positive (a
// top-down file is read as such).
uint8_t* BmpRead(const char* path, uint8_t* buffer, size_t capacity, int* width, int* height,
                 int* bitsPerPixel);
uint8_t* BmpReadMemory(const uint8_t* data, size_t size, uint8_t* buffer, size_t capacity,
                       int* width, int* height, int* bitsPerPixel);
// Writes an 8-bit companion of exactly width x height into a locked surface of pixel format
// code formatCode (values <= threshold become 0, others keep the pixel with black turned into 1).
bool BmpReadKeyMask(const char* path, int width, int height, int pitch, bool bottomUp,
                    uint8_t* destination, int threshold, int formatCode);
bool BmpReadKeyMaskMemory(const uint8_t* data, size_t size, int width, int height, int pitch,
                          bool bottomUp, uint8_t* destination, int threshold, int formatCode);

// JPEG into 32-bit pixels (alpha bytes left as they were in a given buffer, 0xFF in a new one).
// A decoding error shows libjpeg's message in a "JPEG Fatal Error" box and gives none; width and
// height keep what they had reached. buffer none: a new buffer is allocated.
uint8_t* JpegRead(const char* path, uint8_t* buffer, size_t capacity, int* width, int* height);
// quiet: no message box (the image loader's use).
uint8_t* JpegReadMemory(const uint8_t* data, size_t size, uint8_t* buffer, size_t capacity,
                        int* width, int* height, bool quiet);

// DDS: the mip count (1 for anything that is no DDS file or has no count), and level 0 decoded
// into 32-bit pixels (uncompressed 32-bit, 24-bit, DXT1, DXT3, DXT5).
int DdsMipCount(const char* path);
int DdsMipCountMemory(const uint8_t* data, size_t size);
uint32_t* DdsReadMemory(const uint8_t* data, size_t size, int* width, int* height, bool* hasAlpha);

// Copies width x height pixels, converting from one format code to another (see the codes).
void PixelConvert(const uint8_t* source, int width, int height, int sourcePitch, int sourceCode,
                  int destinationCode, int destinationPitch, uint8_t* destination);

// A decoded image file of any kind the program loads as an image: .bmp (8 bits with its palette,
// 24, 32), .jpg, .dds. Pixels are 32-bit, rows top-down, width x height.
struct DecodedImage {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // the file's own format carries alpha (DXT3/5, 32-bit DDS with alpha)
};
bool ImageDecodeFile(const char* path, DecodedImage* out);
bool ImageDecodeMemory(const uint8_t* data, size_t size, const char* nameForType, DecodedImage* out);
void ImageFree(DecodedImage* image);

// Alpha companion into a texture's level 0 (texels 0xAARRGGBB, pitch in pixels). Unscaled: the
// image sits in the top-left corner; scaled: the texture holds it resampled. Returns true when a
// companion was applied (then the image has alpha).
bool TextureApplyAlpha(uint32_t* texels, int pitchPixels, int textureWidth, int textureHeight,
                       int imageWidth, int imageHeight, bool unscaled, const char* companionPath);
bool TextureApplyAlphaMemory(uint32_t* texels, int pitchPixels, int textureWidth,
                             int textureHeight, int imageWidth, int imageHeight, bool unscaled,
                             const uint8_t* companion, size_t companionSize);

// Companion names.
void CompanionNameImage(const char* path, char* out, size_t outSize);       // a.jpg -> a_a.bmp
void CompanionNameSurface(const char* path, char* out, size_t outSize);     // a.jpg -> a.jpg_a.bmp
void CompanionNameBackground(const char* path, char* out, size_t outSize);  // A.JPG -> a_a.jpg

// A decoded background picture: pixels in the picture buffer with their format code.
struct BackgroundPicture {
  uint8_t* pixels = nullptr;  // kPictureBufferBytes, malloc'd
  int width = 0;
  int height = 0;
  int formatCode = 0;  // PIXEL_24 (.bmp) or PIXEL_32 (JPEG with its companion's alpha)
  int pitch = 0;
};
// Reads a background picture (.bmp by name, JPEG otherwise, with its "_a.jpg" companion).
bool BackgroundLoad(const char* name, BackgroundPicture* out);
void BackgroundFree(BackgroundPicture* picture);
