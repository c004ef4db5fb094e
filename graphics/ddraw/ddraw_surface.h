// Our small stand-in for DirectDraw surfaces: plain pixel memory in the display's format (32-bit
// or 16-bit 5-6-5) that can be lost and restored, colour-keyed copies between surfaces, fills.
// Private to graphics/ddraw/.
#pragma once

#include <cstdint>
#include <vector>

struct DdSurface {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;  // 4 or 2
  int pitch = 0;          // bytes per row
  std::vector<uint8_t> pixels;
  bool lost = false;
  bool keyed = false;     // source colour key set
  uint32_t key = 0;       // raw pixel value that is not copied when keyed
  // The rows that may have been written since DdUntouch (top inclusive, bottom exclusive), and
  // in each row the columns (left inclusive, right exclusive; none when left >= right): the
  // functions below widen them; whoever writes the pixels directly calls DdTouch or DdTouchRows.
  int touchedTop = 0;
  int touchedBottom = 0;
  std::vector<int> touchedLeft, touchedRight;  // one entry per row
};

// Columns left to right - 1 of rows top to bottom - 1 may have been written.
void DdTouch(DdSurface* surface, int left, int top, int right, int bottom);
// Rows top to bottom - 1 may have been written, whole.
void DdTouchRows(DdSurface* surface, int top, int bottom);
// From now on no row counts as written.
void DdUntouch(DdSurface* surface);

// A surface of width x height in the given format (4 or 2 bytes per pixel), cleared to 0.
DdSurface* DdCreateSurface(int width, int height, int bytesPerPixel);
void DdReleaseSurface(DdSurface* surface);

// Lost surfaces answer DDRESULT_SURFACELOST; Restore gives them memory again, whose contents
// are undefined (garbage) until the owner draws them.
void DdLoseSurface(DdSurface* surface);
uint32_t DdRestoreSurface(DdSurface* surface);

uint32_t DdGetPixel(const DdSurface* surface, int x, int y);
void DdPutPixel(DdSurface* surface, int x, int y, uint32_t value);

// Fills the whole surface with a raw pixel value.
uint32_t DdFill(DdSurface* surface, uint32_t value);

// Copies source rectangle (sx, sy, width, height) to (dx, dy) of the destination, skipping
// source pixels equal to the key when useKey and the source is keyed. Both rectangles must lie
// inside their surfaces (the caller clips); surfaces share one format.
uint32_t DdBlit(DdSurface* destination, int dx, int dy, const DdSurface* source, int sx, int sy,
                int width, int height, bool useKey);

// Raw pixel <-> 0xAARRGGBB (alpha 0xFF) for the two formats.
uint32_t DdPackColour(int bytesPerPixel, uint8_t red, uint8_t green, uint8_t blue);
uint32_t DdUnpackColour(int bytesPerPixel, uint32_t raw);
