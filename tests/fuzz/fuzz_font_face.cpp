// libFuzzer target: a TrueType face of the game folder as the font registry's two renderers use
// it: the platform font of the DirectDraw-style one (measured and painted) and the glyph sheet
// of the Direct3D-style one (painted at a size the first byte picks).
#include <vector>

#include "graphics/font.h"
#include "graphics/font_freetype.h"
#include "graphics/font_sheet_internal.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("font_face");
  static bool entered = false;
  if (!entered) {
    // Face files are named relative to the game folder.
    if (chdir(folder.c_str()) != 0) __builtin_trap();
    entered = true;
  }
  FuzzPut(folder + "fuzzed.ttf", data, size);
  int height = 8 + (size > 0 ? data[0] % 24 : 0);
  PlatformFont* font = CreateGdiFont("fuzzed.ttf", height, kFontForDirectDraw);
  if (font != nullptr) {
    int width = 0, textHeight = 0;
    PlatformFontExtent(font, "Wg|@\xe9", 5, &width, &textHeight);
    std::vector<uint8_t> picture(64 * 32, 0);
    PlatformFontPaint(font, "Wg|@\xe9", 5, 2, 2, 0, 0, 64, 32,
                      [](void* target, int x, int y, uint8_t value) {
                        static_cast<uint8_t*>(target)[y * 64 + x] = value;
                      },
                      picture.data());
  }
  PlatformFontDelete(font);
  GlyphTable table;
  std::vector<uint32_t> texels;
  if (!PaintGlyphSheet("fuzzed.ttf", height, 1024, &table, &texels)) __builtin_trap();
  if (texels.size() != static_cast<size_t>(table.sheetWidth) * table.sheetHeight) __builtin_trap();
  return 0;
}
