// libFuzzer target: the icon reader (BMP and PNG images in an icon directory).
#include <cstdint>

#include "platform/ico.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IcoImage image;
  if (IcoRead(data, size, &image) &&
      image.pixels.size() != size_t(image.width) * size_t(image.height)) {
    __builtin_trap();
  }
  return 0;
}
