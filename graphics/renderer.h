// The contract between the graphics facade and its renderers. Each renderer fills one table of
// functions; the facade calls the table named by the renderer flag. Only renderers and the facade
// include this header.
#pragma once

#include <cstdint>

#include "graphics/gfx.h"

// The part of an image record every renderer shares; each renderer derives its own record from
// it (D3dImage, the DirectDraw-style surface image) and only ever gets its own images back.
struct GfxImage {
  int width = 0;     // the image file's width and height, whatever the renderer holds
  int height = 0;
  int hasAlpha = 0;  // transparency from the file's format or an applied alpha companion
  int renderer = 0;  // flag of the renderer that loaded it
};

// Tells the facade's redraw listener (GfxSetRedrawListener) that every piece of the picture must be
// drawn again.
void GfxNotifyRedrawAll();

struct GfxRenderer {
  const char* name;  // "d3d" or "ddraw": the harness dump's "renderer"
  // Starts the device. The facade has already shut this renderer down if it was running, and
  // after success it reloads the bitmap registry's images, the fonts and the background picture.
  int (*init)();
  // Releases the device. The facade has already released fonts and registry images.
  void (*shutdown)();
  void (*clear)();
  void (*updateWindowRect)();
  int (*canDraw)();
  void (*beginScene)();
  void (*begin2D)();
  void (*endScene)();
  void (*present)();
  // (Re)loads the background picture; name is never none ("" = no picture).
  void (*setBackground)(const char* name);
  void (*finishScreens)();
  GfxImage* (*loadImage)(const char* path);
  void (*freeImage)(GfxImage* image);
  // clip is always given (the screen rectangle when the caller gave none); image is never none.
  void (*drawImage)(int x, int y, GfxImage* image, const GfxRect& clip, uint32_t tint);
  // font and text are never none.
  void (*drawText)(FontRecord* font, const char* text, int x, int y, const GfxTextStyle& style);
  int (*textWidth)(FontRecord* font, const char* text);
  int (*textHeight)(FontRecord* font, const char* text);
  void (*createFont)(FontRecord* font);
  void (*deleteFont)(FontRecord* font);
  // The last presented picture (see GfxPresentedPixels), or none when nothing was presented.
  const uint32_t* (*presentedPixels)();
};

const GfxRenderer* GfxD3dRenderer();    // graphics/d3d8/
const GfxRenderer* GfxDdrawRenderer();  // graphics/ddraw/

// Facade state the renderers read.
const char* GfxBackgroundName();  // last name given to GfxSetBackground ("" when none)
bool GfxTakeRepaint();            // tests and clears the repaint flag (DirectDraw-style)
bool GfxD3dInitFailureRequested();

// The clipping rule shared by both renderers: the part of (x, y, x + w, y + h) inside clip, or
// false when the image lies wholly outside (rectangles that only touch count as outside).
bool GfxClipImage(int x, int y, int width, int height, const GfxRect& clip, GfxRect* visible);
