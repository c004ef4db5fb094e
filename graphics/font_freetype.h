// Platform fonts on FreeType and fontconfig, in place of the GDI fonts: a face sized the way a
// positive GDI font height is (the height is the cell, winAscent + winDescent), measured like
// GetTextExtentPoint32 (rounded, unkerned advances) and painted grey-scale antialiased.
//   CreateGdiFont       a face name ("arial", or a .ttf file of the game folder) at a cell height
//   PlatformFontDelete  frees one
//   PlatformFontDefault the font used when none could be made (the device's default font)
//   PlatformFontExtent  width and height of a run of text
//   PlatformFontPaint   coverage of a run of text, blended into a pixel target by a callback
#pragma once

#include <cstdint>

struct PlatformFont;

// Which of the two renderers the font is for: the Direct3D-style glyph sheet asks for weight 400
// with the face as requested; the DirectDraw-style one for "don't care" weight with the
// lower-cased face. Both paint grey-scale antialiased.
enum FontPurpose { kFontForGlyphSheet, kFontForDirectDraw };

PlatformFont* CreateGdiFont(const char* faceName, int height, FontPurpose purpose);
void PlatformFontDelete(PlatformFont* font);
// Shared default font (never deleted by callers); null when no font at all can be found.
PlatformFont* PlatformFontDefault();

// Cell height (ascent + descent) and ascent in pixels.
int PlatformFontHeight(const PlatformFont* font);
int PlatformFontAscent(const PlatformFont* font);
// Advance width of one character code (0..255 taken as Latin-1), rounded, unhinted.
int PlatformFontAdvance(PlatformFont* font, unsigned char code);
// Width (sum of advances) and height (the cell height) of `length` bytes of text.
void PlatformFontExtent(PlatformFont* font, const char* text, int length, int* width, int* height);

// Called for every painted pixel with its coverage 1..255.
typedef void (*FontCoverageFn)(void* target, int x, int y, uint8_t coverage);
// Paints `length` bytes of text with the cell's top-left corner at (x, y); the pen advances by
// each character's advance. Pixels outside (clipLeft, clipTop)-(clipRight, clipBottom),
// exclusive right and bottom, are not reported.
void PlatformFontPaint(PlatformFont* font, const char* text, int length, int x, int y, int clipLeft,
                       int clipTop, int clipRight, int clipBottom, FontCoverageFn fn, void* target);
