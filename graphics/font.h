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
//   BuildGlyphSheet  paints the alphabet into a sheet (or takes the cached fonts/%s_%d.dds)
//   FreeGlyphSheet   frees what BuildGlyphSheet made (the renderer frees its texture first)
//   FontLayoutText   breaks and places the lines of GfxDrawText (wrapping at spaces, 50 lines)
//   FontGlyphQuad    the screen and texture rectangle of one character's quad
//   FontTextWidth    sum of the glyph widths of a text
// DirectDraw-style renderer (graphics/ddraw/) uses the platform font (graphics/font_freetype.h).
#pragma once

#include <cstdint>

struct PlatformFont;  // a FreeType face sized like a GDI font; see graphics/font_freetype.h

enum {
  kGlyphFirst = 32,      // first code of the glyph table
  kGlyphLast = 255,      // last code of the glyph table
  kAlphabetFirst = 32,   // the painted alphabet: codes 32..126
  kAlphabetLast = 126,
  kMaxTextLines = 50,    // GfxDrawText makes at most this many lines
};

// The Direct3D-style renderer font: the glyph sheet and where each glyph sits on it.
struct GlyphSheet {
  // The renderer's texture made from `pixels` (owned by the renderer; it releases it before
  // FreeGlyphSheet). BuildGlyphSheet leaves it null.
  void* texture;
  uint32_t spacing;      // extra pixels left free before each glyph: ceil(height of "x" * 0.05)
  uint32_t sheetWidth;   // in pixels
  uint32_t sheetHeight;  // in pixels
  // Texture coordinates of the top-left corner of each glyph's cell (spacing and half texel
  // included), indexed by character code; codes outside the alphabet stay 0.
  float cornerU[256];
  float cornerV[256];
  float scale;           // 1, or the factor the font was shrunk by to fit the largest texture
  int cellHeight;        // height of a glyph cell on the sheet: the font's size unless shrunk
  // sheetWidth x sheetHeight texels, rows top-down, 0xAARRGGBB: white with the glyph's
  // intensity as alpha (0x00FFFFFF where nothing was painted). From the cache file when it was
  // usable.
  uint32_t* pixels;
  bool fromCache;        // pixels came from fonts/%s_%d.dds
};

// One font: a face name and a size, shared by every caller that asks for them.
struct FontRecord {
  char* faceName;        // as requested, case kept, ".ttf" included when given
  int size;              // cell height in pixels; also the line height of GfxDrawText
  FontRecord* next;      // the registry's list, most recently created first
  // Advance width in pixels of each character, indexed by code; 0 outside the alphabet. Filled
  // by the renderer font that is built (glyph sheet or platform font).
  uint32_t glyphWidths[256];
  GlyphSheet* glyphSheet;       // Direct3D-style renderer font, or null
  PlatformFont* platformFont;   // DirectDraw-style renderer font, or null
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
// Builds the record's glyph sheet; maxTextureSize is the device's largest texture width. Writes
// fonts/<face>_<size>.dds when it is missing, takes its picture when it exists. Fills the
// record's glyphWidths. Returns null when no sheet could be made.
GlyphSheet* BuildGlyphSheet(FontRecord* record, int maxTextureSize);
void FreeGlyphSheet(GlyphSheet* sheet);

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

// The quad of character `code` with the pen at (pen, top). False when the font has no sheet or
// the code has no glyph (nothing is drawn; the pen still moves by glyphWidths[code], i.e. 0).
bool FontGlyphQuad(const FontRecord* font, unsigned char code, int pen, int top, GlyphQuad* quad);

// Sum of the glyph widths of the text's characters (Direct3D-style GfxTextWidth).
int FontTextWidth(const FontRecord* font, const char* text);
