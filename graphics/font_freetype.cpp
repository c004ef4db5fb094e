// FreeType and fontconfig layer (placeholder until the face loading lands).
#include "graphics/font_freetype.h"

PlatformFont* CreateGdiFont(const char*, int, FontPurpose) { return nullptr; }
void PlatformFontDelete(PlatformFont*) {}
PlatformFont* PlatformFontDefault() { return nullptr; }
int PlatformFontHeight(const PlatformFont*) { return 0; }
int PlatformFontAscent(const PlatformFont*) { return 0; }
int PlatformFontAdvance(PlatformFont*, unsigned char) { return 0; }
void PlatformFontExtent(PlatformFont*, const char*, int, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
}
void PlatformFontPaint(PlatformFont*, const char*, int, int, int, int, int, int, int, FontCoverageFn,
                       void*) {}
