// What the buttons need from the rest of the engine, as one table: bitmap lookup and sizes, fonts
// and text measuring, drawing, sounds. The default table calls the graphics facade, the bitmap
// and font registries and the sound registry; tests put in their own to watch what buttons do
// without a renderer.
#pragma once

#include <cstdint>

#include "graphics/gfx.h"  // GfxTextStyle

struct BitmapEntry;
struct FontRecord;

struct ButtonServices {
  BitmapEntry* (*findBitmap)(const char* name);
  int (*imageWidth)(BitmapEntry* bitmap);   // 0 when the entry has no image
  int (*imageHeight)(BitmapEntry* bitmap);
  FontRecord* (*getFont)(const char* name, int size);
  int (*textWidth)(FontRecord* font, const char* text);
  // Draws the bitmap's current image at (x, y), clipped to the screen, with a tint.
  void (*drawImage)(int x, int y, BitmapEntry* bitmap, uint32_t tint);
  void (*drawText)(FontRecord* font, const char* text, int x, int y, const GfxTextStyle& style);
  void (*playSound)(const char* name);
  // The background picture again under a rectangle of a picture kept between frames; may be
  // none (nothing to repaint).
  void (*restoreBackground)(int x, int y, int width, int height);
};

// The table in use; never none.
const ButtonServices& ButtonServicesGet();
// Replaces the table (none restores the default one).
void ButtonServicesSet(const ButtonServices* services);
const ButtonServices& ButtonServicesDefault();
