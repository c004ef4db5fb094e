// libFuzzer target: every image reader over one input (BMP, JPEG and DDS decoding, BMP headers,
// key masks, alpha companions, mip counts).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* names[] = {"x.bmp", "x.jpg", "x.dds"};
  for (const char* name : names) {
    DecodedImage image;
    if (ImageDecodeMemory(data, size, name, &image)) {
      // The volatile read cannot be optimised away, so a pixel buffer shorter than width times
      // height is read past its end, where a sanitizer build can report it.
      volatile uint32_t last = image.pixels[size_t(image.width) * size_t(image.height) - 1];
      (void)last;
      ImageFree(&image);
    }
  }
  int w = 0, h = 0, bits = 0;
  BmpReadHeaderMemory(data, size, &w, &h, &bits);
  // free accepts null, so a reader that hands back no buffer needs no check.
  std::free(BmpReadMemory(data, size, nullptr, 0, &w, &h, &bits));
  std::free(JpegReadMemory(data, size, nullptr, 0, &w, &h, true));
  std::vector<uint32_t> surface(16 * 16, 0);
  // The 64 matches one row of surface, 16 pixels of 4 bytes; the flag follows the input length,
  // true for 10 bytes and false for 11.
  BmpReadKeyMaskMemory(data, size, 16, 16, 64, size % 2 == 0,
                       reinterpret_cast<uint8_t*>(surface.data()), 127, PIXEL_32);
  std::vector<uint32_t> texels(32 * 32, 0);
  TextureApplyAlphaMemory(texels.data(), 32, 32, 32, 20, 12, size % 3 == 0, data, size);
  DdsMipCountMemory(data, size);
  bool alpha = false;
  std::free(DdsReadMemory(data, size, &w, &h, &alpha));
  return 0;
}
