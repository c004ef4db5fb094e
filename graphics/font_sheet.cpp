// Glyph sheets for the Direct3D-style renderer, and its text layout.
//
// A sheet is the font's alphabet (codes 32..126, and 128..255 when the extended alphabet is on)
// painted white on black into a square of
// 128 x 128 pixels, doubled in both directions until it fits, each glyph's cell preceded by a
// small spacing strip. The alpha of each texel is the painted intensity. The painted sheet is
// saved as fonts/<face>_<size>.dds once; afterwards that file's picture is used instead (the
// glyph positions and widths always come from painting).
#include "graphics/font.h"

#include <algorithm>  // min
#include <cmath>    // ceil, floor
#include <cstdint>
#include <cstdlib>  // calloc, free
#include <cstring>  // strlen, memset, memcpy
#include <string>
#include <vector>

#include "graphics/d3d8/device.h"  // DevCreateTexture, DevMaxTextureSize
#include "graphics/dds_write.h"
#include "graphics/font_freetype.h"
#include "graphics/font_sheet_internal.h"
#include "graphics/image.h"       // DdsReadMemory
#include "platform/files.h"        // FileReadAll
#include "platform/user_files.h"   // UserFileReadPath, UserFileWritePath

static const int kFirstSheetSize = 128;
// NOTE: stamped into the first reserved word of a cache file's header when its sheet carries the
// extended alphabet. The codes 32..126 sit in the same places either way on a sheet of the same
// size, so only a sheet that needs the high codes has to ask for the stamp.
static const uint32_t kExtendedStamp = 0x32584C56u;  // "VLX2"
static const size_t kStampOffset = 32;

static bool g_extendedAlphabet = false;

bool FontSetExtendedAlphabet(bool extended) {
  bool changed = g_extendedAlphabet != extended;
  g_extendedAlphabet = extended;
  return changed;
}

bool FontExtendedAlphabet() { return g_extendedAlphabet; }
static const int64_t kLargestPaintedSheet = 1 << 16;  // no sheet is ever measured beyond this

// ---- Painting ----

struct CoverageTarget {
  uint8_t* coverage;
  int width;
};

// White text over what is there: the intensity grows towards 255 by the glyph's coverage.
static void BlendCoverage(void* target, int x, int y, uint8_t value) {
  CoverageTarget* sheet = static_cast<CoverageTarget*>(target);
  uint8_t& texel = sheet->coverage[static_cast<size_t>(y) * sheet->width + x];
  texel = static_cast<uint8_t>(texel + ((255 - texel) * value + 127) / 255);
}

bool PaintAlphabet(PlatformFont* font, GlyphTable* table, uint8_t* coverage) {
  if (!font) return false;
  const int64_t sheetWidth = table->sheetWidth;
  const int64_t sheetHeight = table->sheetHeight;
  int xWidth = 0, xHeight = 0;
  PlatformFontExtent(font, "x", 1, &xWidth, &xHeight);
  const int64_t spacing = static_cast<int64_t>(std::ceil(xHeight * 0.05));
  table->spacing = static_cast<uint32_t>(spacing);
  CoverageTarget target{coverage, static_cast<int>(sheetWidth)};
  int64_t x = spacing;
  int64_t y = 0;
  table->extended = g_extendedAlphabet;
  const int last = g_extendedAlphabet ? kAlphabetHighLast : kAlphabetLast;
  for (int code = kAlphabetFirst; code <= last; ++code) {
    if (code > kAlphabetLast && code < kAlphabetHighFirst) continue;
    char character = static_cast<char>(code);
    int w = 0, h = 0;
    PlatformFontExtent(font, &character, 1, &w, &h);
    if (x + w + spacing > sheetWidth) {
      x = spacing;
      y = y + h + 1;
    }
    if (y + h > sheetHeight) return false;
    if (coverage) {
      // Opaque background: the whole cell, its spacing strip too, is black before the glyph goes
      // on it. The glyph is painted inside its cell only: the cells of a row touch, so ink past
      // the advance (the hook of "f", the arms of "Y") or past the cell's top or bottom would
      // otherwise show at the edge of a neighbour's quad. The glyph's own quad never shows it.
      const int64_t cellLeft = x - spacing;
      const int64_t cellRight = std::min(x + w, sheetWidth);
      const int64_t cellBottom = std::min<int64_t>(y + h, sheetHeight);
      for (int64_t row = y; row < cellBottom; ++row)
        for (int64_t column = cellLeft; column < cellRight; ++column)
          coverage[row * sheetWidth + column] = 0;
      PlatformFontPaint(font, &character, 1, static_cast<int>(x), static_cast<int>(y),
                        static_cast<int>(cellLeft), static_cast<int>(y),
                        static_cast<int>(cellRight), static_cast<int>(cellBottom), BlendCoverage,
                        &target);
    }
    // NOTE: stored while measuring too; the corners depend only on the layout, so a sheet taken
    // from the cache file needs no painting.
    table->corners[code - kGlyphFirst][0] =
        static_cast<float>((x - spacing + 0.5) / static_cast<double>(sheetWidth));
    table->corners[code - kGlyphFirst][1] =
        static_cast<float>((y + 0.5) / static_cast<double>(sheetHeight));
    table->widths[code - kGlyphFirst] = static_cast<uint32_t>(w);
    x = x + w + spacing;
  }
  return true;
}

static PlatformFont* MakeFont(const char* faceName, int size, bool* owned) {
  PlatformFont* font = CreateGdiFont(faceName, size, kFontForGlyphSheet);
  *owned = font != nullptr;
  // A font that cannot be made (a missing or broken .ttf) is built with the default font.
  return font ? font : PlatformFontDefault();
}

bool PaintGlyphSheet(const char* faceName, int size, int maxTextureSize, GlyphTable* table,
                     std::vector<uint32_t>* texels) {
  memset(table, 0, sizeof(*table));
  bool owned = false;
  PlatformFont* font = MakeFont(faceName, size, &owned);
  if (!font) return false;
  table->sheetWidth = table->sheetHeight = kFirstSheetSize;
  while (!PaintAlphabet(font, table, nullptr)) {
    if (table->sheetWidth >= kLargestPaintedSheet) {
      if (owned) PlatformFontDelete(font);
      return false;
    }
    table->sheetWidth *= 2;
    table->sheetHeight *= 2;
  }
  table->scale = 1.0f;
  table->cellHeight = size > 0 ? size : PlatformFontHeight(font);
  if (maxTextureSize > 0 && table->sheetWidth > static_cast<uint32_t>(maxTextureSize)) {
    // NOTE: shrinking only the scale and measuring the same font again could never fit; the font
    // is made again smaller by the scale until its alphabet fits the largest texture.
    float scale = static_cast<float>(maxTextureSize) / static_cast<float>(table->sheetWidth);
    table->sheetWidth = table->sheetHeight = static_cast<uint32_t>(maxTextureSize);
    for (bool first = true;; first = false) {
      if (!first) scale *= 0.9f;
      int smaller = static_cast<int>(std::floor(size * scale));
      if (owned) PlatformFontDelete(font);
      if (smaller < 1) return false;
      font = MakeFont(faceName, smaller, &owned);
      if (!font) return false;
      if (PaintAlphabet(font, table, nullptr)) {
        table->cellHeight = PlatformFontHeight(font);
        break;
      }
    }
    table->scale = scale;
  }
  if (!texels) {  // the layout only
    if (owned) PlatformFontDelete(font);
    return true;
  }
  const size_t count = static_cast<size_t>(table->sheetWidth) * table->sheetHeight;
  std::vector<uint8_t> coverage(count, 0);
  bool painted = PaintAlphabet(font, table, coverage.data());
  if (owned) PlatformFontDelete(font);
  if (!painted) return false;
  texels->resize(count);
  for (size_t i = 0; i < count; ++i)
    (*texels)[i] = coverage[i] ? (static_cast<uint32_t>(coverage[i]) << 24) | 0xFFFFFFu : 0x00FFFFFFu;
  return true;
}

// ---- Cache file ----

// A glyph cache longer than this is not read (and is painted anew).
constexpr size_t kGlyphCacheLimit = 64u << 20;

std::string GlyphCachePath(const char* faceName, int size) {
  std::string face = faceName ? faceName : "";
  for (char& c : face)
    if (c == '/' || c == '\\') c = '_';
  return "fonts/" + face + "_" + std::to_string(size) + ".dds";
}

bool GlyphCacheRead(const std::string& path, int width, int height, std::vector<uint32_t>* texels) {
  std::vector<uint8_t> file;
  if (!FileReadAll(path.c_str(), file, kGlyphCacheLimit)) return false;
  int fileWidth = 0, fileHeight = 0;
  bool hasAlpha = false;
  uint32_t* pixels = DdsReadMemory(file.data(), file.size(), &fileWidth, &fileHeight, &hasAlpha);
  if (!pixels) return false;
  // NOTE: the glyph corners come from painting this sheet; a picture of another size would put
  // every glyph in the wrong place, so such a cache is not used (and is written anew).
  bool usable = fileWidth == width && fileHeight == height;
  if (g_extendedAlphabet) {  // a sheet without the high codes will not do
    uint32_t stamp = 0;
    for (int i = 0; i < 4 && kStampOffset + i < file.size(); ++i)
      stamp |= uint32_t(file[kStampOffset + i]) << (8 * i);
    usable = usable && stamp == kExtendedStamp;
  }
  if (usable) texels->assign(pixels, pixels + static_cast<size_t>(width) * height);
  free(pixels);
  return usable;
}

bool GlyphCacheWrite(const std::string& path, const uint32_t* texels, int width, int height) {
  std::vector<uint8_t> file = DdsEncodeArgb(texels, width, height);
  if (file.empty()) return false;
  if (g_extendedAlphabet) {
    for (int i = 0; i < 4; ++i) file[kStampOffset + i] = static_cast<uint8_t>(kExtendedStamp >> (8 * i));
  }
  return FileWriteAtomic(path.c_str(), file.data(), file.size());
}

// ---- Glyph table as the record's renderer font ----

void BuildGlyphSheet(FontRecord* record) {
  if (!record || !record->faceName) return;
  FontDropRendererFont(record);
  GlyphTable* table = static_cast<GlyphTable*>(calloc(1, sizeof(GlyphTable)));
  if (!table) return;
  // The layout (glyph corners and widths) always comes from the font; the picture from the cache
  // file when it is there and fits that layout, else from painting.
  std::vector<uint32_t> texels;
  if (!PaintGlyphSheet(record->faceName, record->size, DevMaxTextureSize(), table, nullptr)) {
    free(table);
    return;
  }
  const int width = static_cast<int>(table->sheetWidth);
  const int height = static_cast<int>(table->sheetHeight);
  const std::string cachePath = GlyphCachePath(record->faceName, record->size);
  // An installed game keeps its caches in the player's cache folder (platform/user_files.h).
  if (GlyphCacheRead(UserFileReadPath(cachePath.c_str(), USER_FILE_CACHE), width, height,
                     &texels)) {
    table->fromCache = true;
  } else {
    if (!PaintGlyphSheet(record->faceName, record->size, DevMaxTextureSize(), table, &texels)) {
      free(table);
      return;
    }
    // A missing or unwritable fonts/ folder: the cache is simply not written.
    std::string writePath = UserFileWritePath(cachePath.c_str(), USER_FILE_CACHE);
    if (!writePath.empty()) GlyphCacheWrite(writePath, texels.data(), width, height);
  }
  table->texture = DevCreateTexture(width, height);
  int pitch = 0;
  uint32_t* destination = table->texture ? DevLockTexture(table->texture, &pitch) : nullptr;
  if (!destination) {
    if (table->texture) DevReleaseTexture(table->texture);
    free(table);
    return;
  }
  for (int row = 0; row < height; ++row)
    memcpy(destination + static_cast<size_t>(row) * pitch, texels.data() + static_cast<size_t>(row) * width,
           static_cast<size_t>(width) * 4);
  DevUnlockTexture(table->texture);
  record->rendererFont = table;
  record->rendererFontKind = FONT_KIND_GLYPH_TABLE;
}

void ReleaseGlyphSheet(FontRecord* record) {
  if (!record || record->rendererFontKind != FONT_KIND_GLYPH_TABLE) return;
  GlyphTable* table = static_cast<GlyphTable*>(record->rendererFont);
  if (table) {
    if (table->texture) DevReleaseTexture(table->texture);
    free(table);
  }
  record->rendererFont = nullptr;
  record->rendererFontKind = FONT_KIND_NONE;
}

const GlyphTable* FontGlyphTable(const FontRecord* font) {
  if (!font || font->rendererFontKind != FONT_KIND_GLYPH_TABLE) return nullptr;
  return static_cast<const GlyphTable*>(font->rendererFont);
}

// ---- Text layout and glyph quads ----

int FontGlyphWidth(const FontRecord* font, unsigned char code) {
  const GlyphTable* table = FontGlyphTable(font);
  if (!table || code < kGlyphFirst) return 0;
  return static_cast<int>(table->widths[code - kGlyphFirst]);
}

int FontTextWidth(const FontRecord* font, const char* text) {
  if (!text) return 0;
  int width = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    width += FontGlyphWidth(font, *c);
  return width;
}

static int ClampToInt(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

int FontLayoutText(const FontRecord* font, const char* text, int x, int y, int boxWidth,
                   int boxHeight, bool leftAlign, TextLine lines[kMaxTextLines]) {
  if (!font || !text) return 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  const int length = static_cast<int>(strlen(text));
  if (boxWidth == 0) {
    lines[0] = TextLine{0, length, FontTextWidth(font, text), x, y};
    return 1;
  }
  int count = 0;
  int lineStart = 0;
  int sum = 0;
  int lastSpace = -1;
  int widthAtSpace = 0;
  bool dropped = false;
  for (int i = 0; i < length; ++i) {
    if (bytes[i] == ' ') {
      lastSpace = i;
      widthAtSpace = sum;
    }
    sum += FontGlyphWidth(font, bytes[i]);
    if (sum > boxWidth && lastSpace >= 0) {
      lines[count++] = TextLine{lineStart, lastSpace - lineStart, widthAtSpace, 0, 0};
      lineStart = lastSpace + 1;
      i = lastSpace;  // the walk starts again after the space
      sum = 0;
      lastSpace = -1;
      if (count == kMaxTextLines) {
        dropped = true;  // the rest of the text is not drawn
        break;
      }
    }
  }
  if (!dropped) {
    int width = 0;
    for (int i = lineStart; i < length; ++i) width += FontGlyphWidth(font, bytes[i]);
    lines[count++] = TextLine{lineStart, length - lineStart, width, 0, 0};
  }
  // 64-bit: sizes and boxes come from layout files and may be anything.
  const int64_t top = int64_t(y) + boxHeight / 2 - (int64_t(count - 1) * font->size / 2);
  for (int i = 0; i < count; ++i) {
    lines[i].x = ClampToInt(leftAlign ? int64_t(x) - boxWidth / 2 : int64_t(x) - lines[i].width / 2);
    lines[i].y = ClampToInt(top + int64_t(i) * font->size);
  }
  return count;
}

bool FontGlyphQuad(const FontRecord* font, unsigned char code, int pen, int top, GlyphQuad* quad) {
  const GlyphTable* table = FontGlyphTable(font);
  if (!table || !quad || code < kAlphabetFirst) return false;
  if (code > kAlphabetLast && (!table->extended || code < kAlphabetHighFirst ||
                               table->widths[code - kGlyphFirst] == 0)) {
    return false;
  }
  const float cellWidth = static_cast<float>(table->spacing + table->widths[code - kGlyphFirst]);
  const float cellHeight = static_cast<float>(table->cellHeight);
  quad->x0 = static_cast<float>(pen);
  quad->y0 = static_cast<float>(top);
  quad->x1 = quad->x0 + cellWidth;
  quad->y1 = quad->y0 + cellHeight;
  quad->u0 = table->corners[code - kGlyphFirst][0];
  quad->v0 = table->corners[code - kGlyphFirst][1];
  quad->u1 = quad->u0 + cellWidth / static_cast<float>(table->sheetWidth);
  quad->v1 = quad->v0 + cellHeight / static_cast<float>(table->sheetHeight);
  return true;
}
