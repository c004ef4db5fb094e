// .ico reader. Depends on: libpng (PNG-compressed images), platform/files.h.
#include "platform/ico.h"

#include <png.h>    // png_image
#include <cstring>  // memset

#include "platform/files.h"

namespace {
// Turns the bytes of an icon file into one picture of 32-bit pixels. IcoReadFile loads the file
// and hands it to IcoRead, which checks the header, looks through the directory for the entry with
// the largest stated area and passes its bytes to DecodePng or DecodeDib, depending on whether
// they start with the PNG signature. Both decoders refuse a side of 0 or above this limit, and
// they write to the caller's image only after their checks have passed, so a false result leaves
// it as it was.
const int kLargestSide = 1024;
// An icon file longer than this is not read.
constexpr size_t kIconFileLimit = 16u << 20;

uint32_t ReadLe16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t ReadLe32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool DecodePng(const uint8_t* data, size_t size, IcoImage* image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) return false;
  // The header alone states the size, so it is checked before the pixel buffer is allocated from
  // it.
  if (png.width == 0 || png.height == 0 || png.width > kLargestSide || png.height > kLargestSide) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A: 0xAARRGGBB words on a little-endian host
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows, which the i * 4 indexing below relies on.
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.resize(png.width * png.height);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const uint8_t* p = &bytes[i * 4];
    image->pixels[i] = (static_cast<uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
  }
  return true;
}

// A device-independent bitmap with the XOR picture and the AND mask below it (height doubled).
bool DecodeDib(const uint8_t* data, size_t size, IcoImage* image) {
  // The fields read below reach up to byte 35, so anything shorter than the 40-byte header is
  // refused first.
  if (size < 40) return false;
  uint32_t headerSize = ReadLe32(data);
  int32_t width = static_cast<int32_t>(ReadLe32(data + 4));
  int32_t doubleHeight = static_cast<int32_t>(ReadLe32(data + 8));
  uint32_t bits = ReadLe16(data + 14);
  uint32_t compression = ReadLe32(data + 16);
  uint32_t usedColours = ReadLe32(data + 32);
  if (headerSize < 40 || headerSize > size || compression != 0) return false;
  if (width <= 0 || width > kLargestSide || doubleHeight <= 0 || doubleHeight > 2 * kLargestSide) {
    return false;
  }
  // A stored height of 64 means 32 picture rows and 32 mask rows; a stored 1 halves to 0 and is
  // refused.
  int height = doubleHeight / 2;
  if (height == 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // A colour count of 0, or one not below the depth's maximum, gives the full palette: at 4 bits,
  // 0 gives 16 entries and 10 gives 10.
  size_t paletteCount = bits <= 8 ? (usedColours != 0 && usedColours < (1u << bits) ? usedColours
                                                                                    : (1u << bits))
                                  : 0;
  size_t paletteOffset = headerSize;
  size_t pictureOffset = paletteOffset + paletteCount * 4;
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  size_t pictureStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  size_t maskOffset = pictureOffset + pictureStride * height;
  if (maskOffset > size) return false;
  // Some writers leave the mask out of 32-bit images: their alpha says everything.
  bool hasMask = maskOffset + maskStride * height <= size;
  image->width = width;
  image->height = height;
  image->pixels.assign(static_cast<size_t>(width) * height, 0);
  bool anyAlpha = false;
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = data + pictureOffset + pictureStride * (height - 1 - row);  // bottom-up
    for (int x = 0; x < width; ++x) {
      uint32_t pixel;
      if (bits == 32) {
        const uint8_t* p = line + x * 4;
        pixel = (static_cast<uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
        if (p[3] != 0) anyAlpha = true;
      } else if (bits == 24) {
        const uint8_t* p = line + x * 3;
        pixel = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      } else {
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 gives bitIndex
        // 12: byte 1, shifted by 8 - 4 - 4 = 0, the low half.
        size_t bitIndex = static_cast<size_t>(x) * bits;
        uint32_t index = (line[bitIndex / 8] >> (8 - bits - bitIndex % 8)) & ((1u << bits) - 1);
        // A shortened palette can be smaller than the index range; such an index takes colour 0
        // instead of reading past the palette.
        if (index >= paletteCount) index = 0;
        const uint8_t* p = data + paletteOffset + index * 4;
        pixel = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      }
      image->pixels[static_cast<size_t>(row) * width + x] = pixel;
    }
  }
  // A 32-bit picture whose alpha is 0 everywhere would be invisible, so the mask decides there
  // too; without a mask every pixel becomes opaque.
  bool maskDecides = bits != 32 || !anyAlpha;
  for (int row = 0; row < height; ++row) {
    uint32_t* out = &image->pixels[static_cast<size_t>(row) * width];
    const uint8_t* mask = hasMask ? data + maskOffset + maskStride * (height - 1 - row) : nullptr;
    for (int x = 0; x < width; ++x) {
      bool transparent = mask != nullptr && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
      if (maskDecides) {
        out[x] = transparent ? 0 : (out[x] | 0xFF000000u);
      }
    }
  }
  return true;
}
}  // namespace

bool IcoRead(const uint8_t* data, size_t size, IcoImage* image) {
  if (data == nullptr || image == nullptr || size < 6) return false;
  if (ReadLe16(data) != 0 || ReadLe16(data + 2) != 1) return false;
  uint32_t count = ReadLe16(data + 4);
  if (count == 0 || 6 + static_cast<size_t>(count) * 16 > size) return false;
  // NOTE: the window takes one picture; the largest one scales down best.
  int bestArea = -1;
  size_t bestOffset = 0, bestSize = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + i * 16;
    int width = entry[0] == 0 ? 256 : entry[0];
    int height = entry[1] == 0 ? 256 : entry[1];
    uint32_t bytes = ReadLe32(entry + 8);
    uint32_t offset = ReadLe32(entry + 12);
    // Subtracting after the first test avoids the overflow that offset + bytes could have. An
    // entry outside the file is skipped, and the others still count.
    if (offset > size || bytes > size - offset || bytes == 0) continue;
    // Strictly greater, so the first of several equally large entries wins.
    if (width * height > bestArea) {
      bestArea = width * height;
      bestOffset = offset;
      bestSize = bytes;
    }
  }
  if (bestArea < 0) return false;
  const uint8_t* picture = data + bestOffset;
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bestSize >= 8 && std::memcmp(picture, kPngSignature, 8) == 0) {
    return DecodePng(picture, bestSize, image);
  }
  return DecodeDib(picture, bestSize, image);
}

bool IcoReadFile(const char* path, IcoImage* image) {
  std::vector<uint8_t> data;
  if (!FileReadAll(path, data, kIconFileLimit)) return false;
  return IcoRead(data.data(), data.size(), image);
}
