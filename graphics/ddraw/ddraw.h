// The DirectDraw-style renderer: the fallback behind the graphics facade. It keeps an 800 x 600
// back buffer from frame to frame in the display's pixel format (32-bit, or 16-bit 5-6-5 by
// setting), blits images with a black colour key made from their alpha companions, ignores
// tints, draws text with the platform fonts and repaints the background only on request.
//
// Supported: colour-keyed and clipped blits, background written once and repainted on
// GfxMarkDirty, text in the word-wrapped column, lost display and lost surfaces (restored and
// redrawn from each image's kept bitmap), presenting through graphics/sdl_present.
// Not supported (by design): blending, tints, .dds images, scaling of the background.
//
// The renderer table itself is GfxDdrawRenderer() (graphics/renderer.h); below are its setting
// and the hooks tests use to reach the failure paths.
#pragma once

#include <cstdint>

// Display depth for the next start: 32 (the default) or 16 (5-6-5). The environment variable
// VEXEL_DDRAW_BITS=16 chooses 16 as well.
void DdrawSetDisplayBits(int bits);
int DdrawDisplayBits();  // of the running display; 0 when none

struct GfxRect;
// Copies the background picture into the back buffer under the rectangle (cut to the screen);
// black where there is no picture.
void DdrawRestoreBackground(const GfxRect& rect);

// Platform result codes the renderer acts upon.
enum : uint32_t {
  DDRESULT_OK = 0,
  DDRESULT_SURFACELOST = 0x887601C2u,
  DDRESULT_NOEXCLUSIVEMODE = 0x887600E1u,
  DDRESULT_EXCLUSIVEMODEALREADYSET = 0x88760245u,
  DDRESULT_WRONGMODE = 0x8876024Bu,
  DDRESULT_FAIL = 0x80004005u,
  DDRESULT_POINTER = 0x80004003u,
  DDRESULT_INVALIDARG = 0x80070057u,
};

// ---- Test hooks ----
// Loses every surface (visible, back buffer, every image): their memory is garbage until
// restored; blits and presents answer DDRESULT_SURFACELOST until then.
void DdrawTestLoseSurfaces();
// The next `times` cooperative-level tests (GfxCanDraw) answer `code`.
void DdrawTestFailCooperativeLevel(uint32_t code, int times);
// While set, the display cannot be opened at any depth (GfxInit fails).
void DdrawTestFailOpen(bool fail);
// Raw back-buffer pixel in the display's format (0 outside or without a display).
uint32_t DdrawBackBufferPixel(int x, int y);
// How many times the display was opened since start (re-initialisations count).
int DdrawOpenCount();
