// Showing the 800 x 600 picture in the game window, shared by both renderers. The picture goes
// into the window's own surface (SDL's framebuffer, the cheapest path there is): copied one for
// one when the window is 800 x 600, scaled to fit with black bars otherwise (full screen, a
// larger window); only the part that changed is copied and shown. Headless there is no window
// and nothing is shown. Only renderer device layers include this header.
#pragma once

#include <cstdint>

#include "graphics/gfx.h"  // GfxRect

// The parts of the picture that changed, as a few bands of whole rows: each changed row joins
// the band of the row above when their columns overlap, else starts a band of its own.
struct PresentChanges {
  static constexpr int kMostBands = 16;
  GfxRect bands[kMostBands];
  int count = 0;
  void AddRow(int y, int left, int right);  // columns left to right - 1 of row y changed
  void AddRect(const GfxRect& rect);
};

// Shows the picture (0xXXRRGGBB, pitch in bytes) where it changed since it was last shown; no
// change shows nothing. The whole picture is shown when the window's surface is new, of another
// size or was uncovered. False without a window.
bool SdlPresentPicture(const uint32_t* pixels, int pitchBytes, const PresentChanges& changes);
// Forgets the window's surface (at exit, or before the window goes).
void SdlPresentShutdown();
// A message box with its own caption and the error icon (stderr when headless).
void SdlPresentMessageBox(const char* caption, const char* text);
// How many pixels of the picture the window has been sent so far (tests, benchmarks).
uint64_t SdlPresentPixelsShown();
