// DDS writer: one level of A8R8G8B8 texels in an uncompressed DDS file, the format the glyph
// sheet cache uses. The reader is in graphics/image.h.
//   DdsEncodeArgb  the whole file in memory
//   DdsWriteArgb   the file on disk, written atomically (false when it cannot be written)
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> DdsEncodeArgb(const uint32_t* texels, int width, int height);
bool DdsWriteArgb(const char* path, const uint32_t* texels, int width, int height);
