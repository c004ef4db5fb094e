// Fonts: the font registry (one shared record per face name and size) and what each renderer
// builds from a record.
//   FontGet          the record of a face and size, created on first request
//   FontLoadInto     (re)builds a record's renderer font through GfxCreateFont
//   FontReloadAll    FontLoadInto for every record (a renderer started)
//   FontReleaseAll   GfxDeleteFont for every record, records kept (a renderer stops)
//   FontFreeAll      GfxDeleteFont for every record, then the records go (exit)
//   CFontManager     the start-up object: construction empties the list, destruction frees all
//
// Direct3D-style renderer (graphics/d3d8/) uses the glyph sheet:
//   BuildGlyphSheet  paints the alphabet into a sheet texture (or takes fonts/%s_%d.dds)
//   ReleaseGlyphSheet releases the sheet texture and the glyph table
//   FontLayoutText   breaks and places the lines of GfxDrawText (wrapping at spaces, 50 lines)
//   FontGlyphQuad    the screen and texture rectangle of one character's quad
//   FontTextWidth    sum of the glyph widths of a text
// DirectDraw-style renderer (graphics/ddraw/) uses the platform font (graphics/font_freetype.h).
#pragma once

#include <cstdint>

struct PlatformFont;  // a FreeType face sized like a GDI font; see graphics/font_freetype.h
struct DevTexture;    // graphics/d3d8/device.h

enum {
  kGlyphFirst = 32,      // first code of the glyph table
  kGlyphCount = 224,     // codes 32..255
  kAlphabetFirst = 32,   // the painted alphabet: codes 32..126
  kAlphabetLast = 126,
  kAlphabetHighFirst = 128,  // with the extended alphabet also codes 128..255 (accented letters
  kAlphabetHighLast = 255,   // and the typographic marks other languages need)
  kMaxTextLines = 50,    // GfxDrawText makes at most this many lines
};

// The Direct3D-style renderer font: the glyph sheet and where each glyph sits on it. Entries of
// codes outside the alphabet stay 0.
struct GlyphTable {
  DevTexture* texture;       // sheet: white texels, alpha = glyph intensity; A8R8G8B8, one level
  uint32_t spacing;          // free pixels left of each glyph: ceil(height of "x" * 0.05)
  uint32_t sheetWidth;
  uint32_t sheetHeight;
  float corners[224][2];     // (u, v) of the top-left of each cell, codes 32..255, half texel in
  float scale;               // 1, or the factor the font was shrunk by to fit the largest texture
  uint32_t widths[224];      // advance of each code 32..255 (0 outside the alphabet)
  int cellHeight;            // height of a glyph cell on the sheet: the size unless shrunk
  bool fromCache;            // the texture's picture came from fonts/<face>_<size>.dds
  bool extended;             // codes 128..255 are on the sheet too
};

// One font: a face name and a size, shared by every caller that asks for them.
struct FontRecord {
  char* faceName;      // as requested, case kept, ".ttf" included when given
  int32_t size;        // cell height in pixels, also the line height
  FontRecord* next;    // the registry's list, most recently created first
  // Direct3D-style: GlyphTable*; DirectDraw-style: PlatformFont*; none while released or when
  // the load failed. rendererFontKind says which.
  void* rendererFont;
  int rendererFontKind;
};

enum : int {
  FONT_KIND_NONE = 0,
  FONT_KIND_GLYPH_TABLE = 1,    // Direct3D-style renderer
  FONT_KIND_PLATFORM_FONT = 2,  // DirectDraw-style renderer
};

// ---- Registry ----
FontRecord* FontGet(const char* faceName, int size);
FontRecord* FontLoadInto(FontRecord* record, const char* faceName, int size);
void FontReloadAll();
void FontReleaseAll();
void FontFreeAll();
// Head of the registry's list (tests and the renderers' loops).
FontRecord* FontFirst();

class CFontManager {
 public:
  CFontManager();
  ~CFontManager();
};

// ---- Glyph sheets (Direct3D-style renderer) ----
// Whether sheets built from now on carry codes 128..255 too (texts in languages other than
// English need them; English texts do not, and their sheets stay smaller and quicker to make).
// True when the setting changed: the caller rebuilds the fonts (FontReloadAll).
bool FontSetExtendedAlphabet(bool extended);
bool FontExtendedAlphabet();
// The Direct3D-style renderer's font load: paints the alphabet into a sheet texture (or takes the
// cached fonts/<face>_<size>.dds picture, writing it when missing) and makes the GlyphTable the
// record's renderer font. Leaves none when no sheet could be made.
void BuildGlyphSheet(FontRecord* record);
// Releases the sheet texture and the table; the record's renderer font becomes none.
void ReleaseGlyphSheet(FontRecord* record);
// The record's glyph table, or none (no sheet, or the renderer font is a platform font).
const GlyphTable* FontGlyphTable(const FontRecord* font);
// Frees whichever renderer font the record holds, by its kind (GfxDeleteFont of the renderer
// that made it); the record keeps none.
void FontDropRendererFont(FontRecord* record);

// One line of laid-out text: bytes [start, start + length) of the text, drawn from (x, y).
struct TextLine {
  int start;
  int length;
  int width;
  int x;
  int y;
};

// The Direct3D-style text layout of GfxDrawText: box width 0 gives one line at (x, y); otherwise
// lines break at the last space once their width passes the box width, each centred on x (or
// starting at x - boxWidth / 2 when leftAlign), the block centred vertically in the box. Returns
// the number of lines written to `lines` (at most kMaxTextLines).
int FontLayoutText(const FontRecord* font, const char* text, int x, int y, int boxWidth,
                   int boxHeight, bool leftAlign, TextLine lines[kMaxTextLines]);

// Screen rectangle (x0, y0)-(x1, y1) and texture rectangle (u0, v0)-(u1, v1) of one glyph quad.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// The quad of character `code` with the pen at (pen, top); the pen then moves by the glyph's
// width (FontGlyphWidth), not the cell's. False when the font has no sheet or the code has no
// glyph (nothing is drawn; its width is 0).
bool FontGlyphQuad(const FontRecord* font, unsigned char code, int pen, int top, GlyphQuad* quad);

// Glyph width of one code (0 without a sheet or outside the alphabet), and the sum over a text
// (Direct3D-style GfxTextWidth).
int FontGlyphWidth(const FontRecord* font, unsigned char code);
int FontTextWidth(const FontRecord* font, const char* text);
