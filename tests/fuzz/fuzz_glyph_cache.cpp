// libFuzzer target: a glyph cache read from any bytes: the first byte picks the sheet's size the
// cache must have (128 to 1024 on each side) and whether the extended alphabet is on, the rest is
// the file. A cache taken has exactly that many texels.
#include <string>
#include <vector>

#include "graphics/font.h"  // FontSetExtendedAlphabet
#include "graphics/font_sheet_internal.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int width = 128 << (data[0] & 3), height = 128 << ((data[0] >> 2) & 3);
  const std::string path = FuzzScratch("glyph_cache") + "sheet.dds";
  FuzzPut(path, data + 1, size - 1);
  FontSetExtendedAlphabet((data[0] & 16) != 0);
  std::vector<uint32_t> texels;
  if (GlyphCacheRead(path, width, height, &texels) &&
      texels.size() != size_t(width) * size_t(height)) {
    __builtin_trap();
  }
  return 0;
}
