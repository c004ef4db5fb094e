// Platform fonts on FreeType and fontconfig, in place of GDI fonts.
//
// A font is one FT_Face at a fixed pixel size chosen the way GDI reads a positive font height:
// the height is the whole cell (OS/2 usWinAscent + usWinDescent), so
//   pixels per em = units per em * height / (winAscent + winDescent),
// lowered by one when the rounded ascent and descent would exceed the height. Widths are the sum
// of rounded, unkerned, unhinted advances (like GetTextExtentPoint32), so they never depend on
// the hinting engine; the interpreter version and load flags are fixed so that the painted
// pixels do not change with the environment (FREETYPE_PROPERTIES) either.
//
// Face names: one holding ".ttf" is a font file of the game folder (the working directory);
// any other is matched through fontconfig, so "arial" finds a metric-compatible sans.
// Character codes are single bytes in the Windows Latin-1 code page.
#include "graphics/font_freetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H  // TT_OS2
#include FT_DRIVER_H           // interpreter-version property
#include FT_MODULE_H           // FT_Property_Set
#include <fontconfig/fontconfig.h>

#include <cctype>   // tolower
#include <cstring>  // strstr, memcpy
#include <string>
#include <sys/stat.h>  // stat
#include <vector>

#include "platform/code_page.h"  // CodePage1252ToUnicode
#include "platform/files.h"      // FilePath, FileIsReadable

// One rendered glyph: its coverage bitmap and where it sits from the pen on the baseline.
struct RenderedGlyph {
  bool ready = false;
  int left = 0;  // from the pen
  int top = 0;   // above the baseline
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

struct PlatformFont {
  FT_Face face;
  int height;   // cell height in pixels (ascent + descent as GDI reports it)
  int ascent;   // baseline below the cell's top
  int pixelsPerEm;
  int advance[256];  // -1 until first asked
  bool shared;       // the default font: never deleted by callers
  RenderedGlyph glyphs[256];  // rendered on first use
};

// NOTE: every glyph load uses these flags; bitmaps embedded in a font are ignored so the outline
// decides every pixel.
static const FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
static const int kDefaultFontHeight = 16;  // the height of the device's default font

static struct {
  FT_Library library;
  bool libraryFailed;
  bool fontconfigReady;
  PlatformFont* defaultFont;
  bool defaultTried;
} freetypeState;

static FT_ULong CodePoint(unsigned char code) { return CodePage1252ToUnicode(code); }

static FT_Library Library() {
  if (!freetypeState.library && !freetypeState.libraryFailed) {
    if (FT_Init_FreeType(&freetypeState.library) != 0) {
      freetypeState.library = nullptr;
      freetypeState.libraryFailed = true;
      return nullptr;
    }
    // Fixed so that FREETYPE_PROPERTIES cannot change the picture.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
    FT_Property_Set(freetypeState.library, "truetype", "interpreter-version", &interpreter);
  }
  return freetypeState.library;
}

// A font file of the game folder: relative, without "..", readable.
static bool SafeFontFile(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file and face index fontconfig chooses for a family name.
static bool MatchFamily(const char* family, bool regularWeight, std::string* file, int* index) {
  if (!freetypeState.fontconfigReady) {
    if (!FcInit()) return false;
    freetypeState.fontconfigReady = true;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (regularWeight) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* matchedFile = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch && matchedFile;
  if (found) {
    *file = reinterpret_cast<const char*>(matchedFile);
    int matchedIndex = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &matchedIndex) != FcResultMatch) matchedIndex = 0;
    *index = matchedIndex;
  }
  FcPatternDestroy(match);
  return found;
}

// Sizes the face for a GDI-style height; fills the font's metrics.
static bool SizeFace(PlatformFont* font, int height) {
  FT_Face face = font->face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
  long winAscent = face->ascender;
  long winDescent = -face->descender;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  long cellUnits = winAscent + winDescent;
  if (cellUnits <= 0) return false;
  long upem = face->units_per_EM;
  long ppem;
  if (height > 0) {
    ppem = upem * height / cellUnits;
  } else {
    ppem = height < 0 ? -static_cast<long>(height) : upem * kDefaultFontHeight / cellUnits;
  }
  if (ppem < 1) ppem = 1;
  if (ppem > 2000) ppem = 2000;
  auto scaled = [&](long units, long em) { return (units * em + upem / 2) / upem; };
  if (height > 0 && scaled(winAscent, ppem) + scaled(winDescent, ppem) > height && ppem > 1)
    --ppem;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) return false;
  font->pixelsPerEm = static_cast<int>(ppem);
  font->ascent = static_cast<int>(scaled(winAscent, ppem));
  font->height = height > 0 ? height : static_cast<int>(scaled(winAscent, ppem) + scaled(winDescent, ppem));
  for (int& advance : font->advance) advance = -1;
  return true;
}

static PlatformFont* OpenFont(const std::string& file, int index, int height) {
  FT_Library library = Library();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  // NOTE: FreeType opens the file itself and would wait on a pipe by its name.
  if (!FileIsReadable(file.c_str())) return nullptr;
  if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
  PlatformFont* font = new PlatformFont();
  font->face = face;
  font->shared = false;
  if (!SizeFace(font, height)) {
    FT_Done_Face(face);
    delete font;
    return nullptr;
  }
  return font;
}

PlatformFont* CreateGdiFont(const char* faceName, int height, FontPurpose purpose) {
  if (!faceName) return nullptr;
  std::string lower = faceName;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  size_t ttf = lower.find(".ttf");
  if (ttf != std::string::npos) {
    // The file itself, as named (the file system here knows case) or in lower case.
    for (const std::string& name : {std::string(faceName), lower}) {
      std::string path = FilePath(name.c_str());
      if (!SafeFontFile(path)) continue;
      if (PlatformFont* font = OpenFont(path, 0, height)) return font;
    }
    return nullptr;
  }
  std::string file;
  int index = 0;
  const char* family = purpose == kFontForGlyphSheet ? faceName : lower.c_str();
  if (!MatchFamily(family, purpose == kFontForGlyphSheet, &file, &index)) return nullptr;
  return OpenFont(file, index, height);
}

void PlatformFontDelete(PlatformFont* font) {
  if (!font || font->shared) return;
  FT_Done_Face(font->face);
  delete font;
}

PlatformFont* PlatformFontDefault() {
  if (!freetypeState.defaultTried) {
    freetypeState.defaultTried = true;
    std::string file;
    int index = 0;
    if (MatchFamily("sans-serif", true, &file, &index))
      freetypeState.defaultFont = OpenFont(file, index, kDefaultFontHeight);
    if (freetypeState.defaultFont) freetypeState.defaultFont->shared = true;
  }
  return freetypeState.defaultFont;
}

int PlatformFontHeight(const PlatformFont* font) { return font ? font->height : 0; }
int PlatformFontAscent(const PlatformFont* font) { return font ? font->ascent : 0; }

static FT_UInt GlyphIndex(PlatformFont* font, unsigned char code) {
  FT_ULong point = CodePoint(code);
  return point ? FT_Get_Char_Index(font->face, point) : 0;
}

int PlatformFontAdvance(PlatformFont* font, unsigned char code) {
  if (!font) return 0;
  if (font->advance[code] < 0) {
    int advance = 0;
    // NOTE: control codes (and the code page's holes) have no glyph and no width, as in the
    // glyph sheets.
    if (code >= 32 && CodePoint(code) != 0 &&
        FT_Load_Glyph(font->face, GlyphIndex(font, code), kLoadFlags | FT_LOAD_NO_HINTING) == 0)
      advance = static_cast<int>((font->face->glyph->linearHoriAdvance + 0x8000) >> 16);
    font->advance[code] = advance;
  }
  return font->advance[code];
}

void PlatformFontExtent(PlatformFont* font, const char* text, int length, int* width, int* height) {
  int sum = 0;
  if (font && text)
    for (int i = 0; i < length; ++i)
      sum += PlatformFontAdvance(font, static_cast<unsigned char>(text[i]));
  if (width) *width = sum;
  if (height) *height = font ? font->height : 0;
}

// The glyph of a code rendered once; later paints copy its coverage.
static const RenderedGlyph& Rendered(PlatformFont* font, unsigned char code) {
  RenderedGlyph& glyph = font->glyphs[code];
  if (glyph.ready) return glyph;
  glyph.ready = true;
  if (code <= ' ' || CodePoint(code) == 0 ||
      FT_Load_Glyph(font->face, GlyphIndex(font, code), kLoadFlags | FT_LOAD_RENDER) != 0)
    return glyph;
  FT_GlyphSlot slot = font->face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer || bitmap.pitch <= 0) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row)
    memcpy(glyph.coverage.data() + static_cast<size_t>(row) * glyph.width,
           bitmap.buffer + static_cast<long>(row) * bitmap.pitch, static_cast<size_t>(glyph.width));
  return glyph;
}

void PlatformFontPaint(PlatformFont* font, const char* text, int length, int x, int y, int clipLeft,
                       int clipTop, int clipRight, int clipBottom, FontCoverageFn fn, void* target) {
  if (!font || !text || !fn) return;
  // 64-bit positions: the caller's coordinates may lie anywhere.
  int64_t pen = x;
  const int64_t baseline = int64_t(y) + font->ascent;
  const int64_t reach = 4 * static_cast<int64_t>(font->pixelsPerEm) + 4;  // beyond any glyph's box
  if (baseline + reach < clipTop || baseline - reach >= clipBottom) return;
  for (int i = 0; i < length && pen - reach < clipRight; ++i) {
    unsigned char code = static_cast<unsigned char>(text[i]);
    const int advance = PlatformFontAdvance(font, code);
    if (pen + reach >= clipLeft) {
      const RenderedGlyph& glyph = Rendered(font, code);
      const int64_t left = pen + glyph.left;
      const int64_t top = baseline - glyph.top;
      for (int row = 0; row < glyph.rows; ++row) {
        const int64_t py = top + row;
        if (py < clipTop || py >= clipBottom) continue;
        const uint8_t* line = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
        for (int column = 0; column < glyph.width; ++column) {
          const int64_t px = left + column;
          if (px < clipLeft || px >= clipRight || line[column] == 0) continue;
          fn(target, static_cast<int>(px), static_cast<int>(py), line[column]);
        }
      }
    }
    pen += advance;
  }
}
