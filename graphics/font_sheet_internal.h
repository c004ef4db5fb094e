// Glyph sheet building steps, kept apart from the texture so that they can be tested without a
// device: painting the alphabet, the whole painted sheet, and the cache file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/font.h"

// Lays out (and, with a coverage buffer of sheetWidth x sheetHeight bytes, paints) the alphabet
// in `font`. Fills spacing, corners and widths of the table. False when it does not fit.
bool PaintAlphabet(PlatformFont* font, GlyphTable* table, uint8_t* coverage);

// The painted sheet of a face and size as texels (0xAARRGGBB), with the table filled in. The
// sheet starts at 128 x 128 and doubles until the alphabet fits; a sheet wider than
// maxTextureSize is clamped to it and the font built smaller until it fits. False when no sheet
// could be made. Without `texels` only the layout is made (nothing is painted).
bool PaintGlyphSheet(const char* faceName, int size, int maxTextureSize, GlyphTable* table,
                     std::vector<uint32_t>* texels);

// "fonts/<face>_<size>.dds"; path separators in the face name become '_'.
std::string GlyphCachePath(const char* faceName, int size);

// The sheet's picture as the cache file, stamped when it carries the extended alphabet.
bool GlyphCacheWrite(const std::string& path, const uint32_t* texels, int width, int height);

// The cache file's picture when it is a readable 32-bit DDS of exactly width x height (and, while
// the extended alphabet is on, stamped as carrying it).
bool GlyphCacheRead(const std::string& path, int width, int height, std::vector<uint32_t>* texels);
