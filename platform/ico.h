// Reader for .ico files: picks the largest image of the directory and decodes it to 32-bit
// 0xAARRGGBB pixels, top row first. Images may be stored as BMP (1, 4, 8, 24 or 32 bits per pixel
// with the AND mask) or as PNG. Reads from memory so that damaged files can be tested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IcoImage {
  int width;
  int height;
  std::vector<uint32_t> pixels;  // width * height, 0xAARRGGBB
};

bool IcoRead(const uint8_t* data, size_t size, IcoImage* image);
bool IcoReadFile(const char* path, IcoImage* image);
