// DDS writer: "DDS " and the 124-byte header of an uncompressed 32-bit surface with alpha
// (masks 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), then the texels row by row.
#include "graphics/dds_write.h"

#include <cstring>  // memcpy

#include "platform/files.h"  // FileWriteAtomic

static void PutWord(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  out[offset] = static_cast<uint8_t>(value);
  out[offset + 1] = static_cast<uint8_t>(value >> 8);
  out[offset + 2] = static_cast<uint8_t>(value >> 16);
  out[offset + 3] = static_cast<uint8_t>(value >> 24);
}

std::vector<uint8_t> DdsEncodeArgb(const uint32_t* texels, int width, int height) {
  std::vector<uint8_t> out;
  if (!texels || width <= 0 || height <= 0 || width > 65536 || height > 65536) return out;
  const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  out.assign(128 + pixelBytes, 0);
  memcpy(out.data(), "DDS ", 4);
  PutWord(out, 4, 124);                               // header size
  PutWord(out, 8, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);    // caps, height, width, pitch, pixel format
  PutWord(out, 12, static_cast<uint32_t>(height));
  PutWord(out, 16, static_cast<uint32_t>(width));
  PutWord(out, 20, static_cast<uint32_t>(width) * 4);  // pitch
  PutWord(out, 28, 1);                                 // one level
  PutWord(out, 76, 32);                                // pixel format size
  PutWord(out, 80, 0x1 | 0x40);                        // alpha pixels, RGB
  PutWord(out, 88, 32);                                // bits per pixel
  PutWord(out, 92, 0x00FF0000);
  PutWord(out, 96, 0x0000FF00);
  PutWord(out, 100, 0x000000FF);
  PutWord(out, 104, 0xFF000000);
  PutWord(out, 108, 0x1000);                           // texture
  uint8_t* pixels = out.data() + 128;
  for (size_t i = 0; i < pixelBytes / 4; ++i) {
    uint32_t texel = texels[i];
    pixels[i * 4] = static_cast<uint8_t>(texel);
    pixels[i * 4 + 1] = static_cast<uint8_t>(texel >> 8);
    pixels[i * 4 + 2] = static_cast<uint8_t>(texel >> 16);
    pixels[i * 4 + 3] = static_cast<uint8_t>(texel >> 24);
  }
  return out;
}

bool DdsWriteArgb(const char* path, const uint32_t* texels, int width, int height) {
  std::vector<uint8_t> file = DdsEncodeArgb(texels, width, height);
  if (file.empty() || !path) return false;
  return FileWriteAtomic(path, file.data(), file.size());
}
