// Graphics facade: every picture the program shows goes through these functions. Two renderers
// stand behind them (the Direct3D-style one in graphics/d3d8/, the DirectDraw-style one in
// graphics/ddraw/); a process-wide renderer flag names the active one and every call is passed
// to its table of functions (graphics/renderer.h).
//
//   renderer life   GfxSetRenderer GfxGetRenderer GfxInit GfxShutdown GfxSwitchRenderer
//   frame bracket   GfxCanDraw GfxBeginScene GfxBegin2D GfxFinishScreens GfxEndScene GfxPresent
//                   GfxClear GfxUpdateWindowRect GfxMarkDirty GfxSetBackground
//   images          GfxLoadImage GfxFreeImage GfxImageWidth GfxImageHeight GfxImageHasAlpha
//                   GfxDrawImage
//   text            GfxDrawText GfxTextWidth GfxTextHeight GfxCreateFont GfxDeleteFont
//   harness         GfxPresentedPixels
//   listener        GfxSetRedrawListener
#pragma once

#include <cstdint>

struct FontRecord;  // graphics/font.h
struct GfxImage;    // an image loaded by the active renderer (opaque to callers)

// Screen rectangle; right and bottom are exclusive.
struct GfxRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Values of the renderer flag.
enum : int {
  GFX_RENDERER_DDRAW = 0,
  GFX_RENDERER_D3D = 1,
};

// The picture's size; the back buffer always has it.
constexpr int kGfxScreenWidth = 800;
constexpr int kGfxScreenHeight = 600;

// Tint colours are 0xAARRGGBB; text colours keep red in the lowest byte (0xAABBGGRR).
constexpr uint32_t kGfxTintNone = 0xFFFFFFFFu;

void GfxSetRenderer(int flag);       // sets the flag only; nothing is initialised
int GfxGetRenderer();                // 1 = Direct3D-style, 0 = DirectDraw-style
int GfxInit();                       // starts the flagged renderer (Direct3D falls back); 1 or 0
void GfxShutdown();                  // fonts, images, background and device released
int GfxSwitchRenderer(bool wantD3d); // gives the flag after the switch
void GfxClear();
void GfxUpdateWindowRect();
int GfxCanDraw();                    // 1 = draw this frame
void GfxBeginScene();
void GfxBegin2D();
void GfxEndScene();
void GfxPresent();
void GfxSetBackground(const char* fileName);  // "" removes the picture (Direct3D-style)
void GfxMarkDirty();
// The background picture again under one rectangle of a picture kept between frames (the
// DirectDraw-style renderer), so that what was drawn there last goes; nothing under a renderer
// that draws every frame whole.
void GfxRestoreBackground(const GfxRect& rect);
void GfxFinishScreens();                      // draws or repaints the background picture

GfxImage* GfxLoadImage(const char* path);     // none when the file cannot be loaded
void GfxFreeImage(GfxImage* image);
int GfxImageWidth(const GfxImage* image);     // the image file's size, 0 for none
int GfxImageHeight(const GfxImage* image);
int GfxImageHasAlpha(const GfxImage* image);
// clip none = the whole screen; image none draws nothing.
void GfxDrawImage(int x, int y, GfxImage* image, const GfxRect* clip, uint32_t tint);

// How a text is placed and coloured: a box width of 0 gives one line from (x, y); otherwise the
// text is wrapped and centred in the box around (x, y). Colours keep red in the lowest byte.
struct GfxTextStyle {
  int boxWidth = 0;
  int boxHeight = 0;
  uint32_t background = 0;  // no renderer draws one: text is always drawn over what is there
  uint32_t colour = 0xFFFFFFFF;
  bool leftAlign = false;  // wrapped lines start at the box's left edge
};

void GfxDrawText(FontRecord* font, const char* text, int x, int y, const GfxTextStyle& style);
int GfxTextWidth(FontRecord* font, const char* text);
int GfxTextHeight(FontRecord* font, const char* text);
void GfxCreateFont(FontRecord* font);
void GfxDeleteFont(FontRecord* font);

// The last presented 800 x 600 picture, rows top-down, 0xAARRGGBB (alpha 0xFF). Headless this is
// the software picture; in a window it is read back. Never none.
const uint32_t* GfxPresentedPixels();

// Whoever keeps pieces of the picture of its own between frames (the buttons) hears when they
// must all be drawn again: after a renderer switch, after lost surfaces came back, at every scene
// of the Direct3D-style renderer (which draws its picture whole). Installed at start-up; none
// by default.
typedef void (*GfxRedrawListener)();
void GfxSetRedrawListener(GfxRedrawListener listener);

// Test hook: while set, starting the Direct3D-style renderer fails (to exercise the fallback).
void GfxSetD3dInitFailure(bool fail);
