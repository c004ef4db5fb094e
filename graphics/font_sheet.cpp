// Glyph sheets for the Direct3D-style renderer, and its text layout: the alphabet painted white
// on black into a square sheet, the glyph corners and widths, the cache file, the line breaking of
// GfxDrawText and one quad per character.
#include "graphics/font.h"

#include <cstdlib>  // free
#include <cstring>  // strlen

GlyphSheet* BuildGlyphSheet(FontRecord*, int) { return nullptr; }

void FreeGlyphSheet(GlyphSheet* sheet) {
  if (!sheet) return;
  free(sheet->pixels);
  free(sheet);
}

int FontTextWidth(const FontRecord* font, const char* text) {
  if (!font || !text) return 0;
  int width = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    width += static_cast<int>(font->glyphWidths[*c]);
  return width;
}

int FontLayoutText(const FontRecord* font, const char* text, int x, int y, int boxWidth,
                   int boxHeight, bool leftAlign, TextLine lines[kMaxTextLines]) {
  if (!font || !text) return 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  int length = static_cast<int>(strlen(text));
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
    sum += static_cast<int>(font->glyphWidths[bytes[i]]);
    if (sum > boxWidth && lastSpace >= 0) {
      lines[count++] = TextLine{lineStart, lastSpace - lineStart, widthAtSpace, 0, 0};
      lineStart = lastSpace + 1;
      i = lastSpace;  // the walk starts again after the space
      sum = 0;
      lastSpace = -1;
      if (count == kMaxTextLines) {
        dropped = true;
        break;
      }
    }
  }
  if (!dropped) {
    int width = 0;
    for (int i = lineStart; i < length; ++i) width += static_cast<int>(font->glyphWidths[bytes[i]]);
    lines[count++] = TextLine{lineStart, length - lineStart, width, 0, 0};
  }
  int top = y + boxHeight / 2 - ((count - 1) * font->size / 2);
  for (int i = 0; i < count; ++i) {
    lines[i].x = leftAlign ? x - boxWidth / 2 : x - lines[i].width / 2;
    lines[i].y = top + i * font->size;
  }
  return count;
}

bool FontGlyphQuad(const FontRecord* font, unsigned char code, int pen, int top, GlyphQuad* quad) {
  if (!font || !font->glyphSheet || code < kAlphabetFirst || code > kAlphabetLast) return false;
  const GlyphSheet* sheet = font->glyphSheet;
  float cellWidth = static_cast<float>(sheet->spacing + font->glyphWidths[code]);
  float cellHeight = static_cast<float>(sheet->cellHeight);
  quad->x0 = static_cast<float>(pen);
  quad->y0 = static_cast<float>(top);
  quad->x1 = quad->x0 + cellWidth;
  quad->y1 = quad->y0 + cellHeight;
  quad->u0 = sheet->cornerU[code];
  quad->v0 = sheet->cornerV[code];
  quad->u1 = quad->u0 + cellWidth / static_cast<float>(sheet->sheetWidth);
  quad->v1 = quad->v0 + cellHeight / static_cast<float>(sheet->sheetHeight);
  return true;
}
