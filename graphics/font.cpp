// Font registry: an intrusive list of font records, newest first, searched linearly by face name
// (ignoring case) and size. Each record's renderer font is built by the active renderer through
// the graphics facade, so a renderer switch rebuilds every font for the new renderer.
#include "graphics/font.h"

#include <cstdlib>  // malloc, free
#include <cstring>  // strlen, memcpy, memset
#include <strings.h>  // strcasecmp

#include "graphics/font_freetype.h"  // PlatformFontDelete
#include "graphics/gfx.h"            // GfxCreateFont, GfxDeleteFont

static struct {
  FontRecord* head;
} fontState;


FontRecord* FontFirst() { return fontState.head; }

FontRecord* FontGet(const char* faceName, int size) {
  if (!faceName) return nullptr;
  for (FontRecord* font = fontState.head; font; font = font->next)
    if (font->size == size && strcasecmp(font->faceName, faceName) == 0) return font;
  return FontLoadInto(nullptr, faceName, size);
}

FontRecord* FontLoadInto(FontRecord* record, const char* faceName, int size) {
  if (!record) {
    if (!faceName) return nullptr;
    record = static_cast<FontRecord*>(calloc(1, sizeof(FontRecord)));
    if (!record) return nullptr;
    size_t length = strlen(faceName);
    record->faceName = static_cast<char*>(malloc(length + 1));
    if (!record->faceName) {
      free(record);
      return nullptr;
    }
    memcpy(record->faceName, faceName, length + 1);
    record->size = size;
    record->next = fontState.head;
    fontState.head = record;
  }
  // NOTE: a record loaded again without a release in between (a font asked for before any
  // renderer ran) would otherwise leak the renderer font it holds.
  FontDropRendererFont(record);
  GfxCreateFont(record);
  return record;
}

void FontReloadAll() {
  for (FontRecord* font = fontState.head; font; font = font->next)
    FontLoadInto(font, font->faceName, font->size);
}

void FontReleaseAll() {
  for (FontRecord* font = fontState.head; font; font = font->next) {
    GfxDeleteFont(font);
    FontDropRendererFont(font);  // a font the active renderer did not make
  }
}

void FontFreeAll() {
  FontReleaseAll();
  while (fontState.head) {
    FontRecord* font = fontState.head;
    fontState.head = font->next;
    free(font->faceName);
    free(font);
  }
}

void FontDropRendererFont(FontRecord* record) {
  if (!record || !record->rendererFont) return;
  if (record->rendererFontKind == FONT_KIND_GLYPH_TABLE) {
    ReleaseGlyphSheet(record);
  } else {
    if (record->rendererFontKind == FONT_KIND_PLATFORM_FONT)
      PlatformFontDelete(static_cast<PlatformFont*>(record->rendererFont));
    record->rendererFont = nullptr;
    record->rendererFontKind = FONT_KIND_NONE;
  }
}

CFontManager::CFontManager() { fontState.head = nullptr; }
CFontManager::~CFontManager() { FontFreeAll(); }
