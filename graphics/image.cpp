// Image files (placeholder readers: nothing can be read yet).
#include "graphics/image.h"

#include <cstdio>
#include <cstdlib>

int PixelBytes(int code) {
  static const int kBytes[5] = {1, 2, 2, 4, 3};
  return (code >= 0 && code <= 4) ? kBytes[code] : 0;
}
bool BmpReadHeader(const char*, int*, int*, int*) { return false; }
bool BmpReadHeaderMemory(const uint8_t*, size_t, int*, int*, int*) { return false; }
uint8_t* BmpRead(const char*, uint8_t*, size_t, int*, int*, int*) { return nullptr; }
uint8_t* BmpReadMemory(const uint8_t*, size_t, uint8_t*, size_t, int*, int*, int*) { return nullptr; }
bool BmpReadKeyMask(const char*, int, int, int, bool, uint8_t*, int, int) { return false; }
bool BmpReadKeyMaskMemory(const uint8_t*, size_t, int, int, int, bool, uint8_t*, int, int) { return false; }
uint8_t* JpegRead(const char*, uint8_t*, size_t, int*, int*) { return nullptr; }
uint8_t* JpegReadMemory(const uint8_t*, size_t, uint8_t*, size_t, int*, int*, bool) { return nullptr; }
int DdsMipCount(const char*) { return 1; }
int DdsMipCountMemory(const uint8_t*, size_t) { return 1; }
uint32_t* DdsReadMemory(const uint8_t*, size_t, int*, int*, bool*) { return nullptr; }
void PixelConvert(const uint8_t*, int, int, int, int, int, int, uint8_t*) {}
bool ImageDecodeFile(const char*, DecodedImage*) { return false; }
bool ImageDecodeMemory(const uint8_t*, size_t, const char*, DecodedImage*) { return false; }
void ImageFree(DecodedImage* image) { std::free(image->pixels); image->pixels = nullptr; }
bool TextureApplyAlpha(uint32_t*, int, int, int, int, int, bool, const char*) { return false; }
bool TextureApplyAlphaMemory(uint32_t*, int, int, int, int, int, bool, const uint8_t*, size_t) { return false; }
void CompanionNameImage(const char*, char* out, size_t n) { if (n) out[0] = 0; }
void CompanionNameSurface(const char*, char* out, size_t n) { if (n) out[0] = 0; }
void CompanionNameBackground(const char*, char* out, size_t n) { if (n) out[0] = 0; }
bool BackgroundLoad(const char*, BackgroundPicture*) { return false; }
void BackgroundFree(BackgroundPicture* picture) { std::free(picture->pixels); picture->pixels = nullptr; }
