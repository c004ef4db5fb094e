// Graphics facade: the renderer flag, the repaint flag, the background name, the life of the
// renderers with the fallback from the Direct3D-style renderer to the DirectDraw-style one, and
// the dispatch of every drawing call to the active renderer's table.
// Depends on: graphics/renderer.h (the tables), graphics/bitmap.h and graphics/font.h (reloaded
// and released around every renderer life), platform/dump.h (the "renderer" field).
#include "graphics/gfx.h"

#include <cstdio>   // snprintf
#include <cstring>  // strlen
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/ddraw/ddraw.h"  // DdrawRestoreBackground
#include "graphics/font.h"
#include "graphics/renderer.h"
#include "platform/dump.h"

namespace {

struct FacadeState {
  int rendererFlag = GFX_RENDERER_DDRAW;
  int repaint = 0;
  char backgroundName[260] = "";
  const GfxRenderer* running = nullptr;  // the renderer between its init and its shutdown
  bool d3dInitFails = false;
  std::vector<uint32_t> blankPicture;    // shown by GfxPresentedPixels before any present
};
FacadeState g_gfx;
// NOTE: apart from the state above so that it is constant-initialised: it may be installed before
// any other initialisation of this module.
GfxRedrawListener g_redrawListener = nullptr;

const GfxRenderer* Active() {
  return g_gfx.rendererFlag == GFX_RENDERER_D3D ? GfxD3dRenderer() : GfxDdrawRenderer();
}

std::string DumpRenderer() {
  return DumpQuote(g_gfx.rendererFlag == GFX_RENDERER_D3D ? "d3d" : "ddraw");
}

void RegisterDump() { DumpRegisterSection("renderer", DumpRenderer); }

// Ends the life of the running renderer: fonts and images first, while its device still exists.
void StopRunning() {
  if (g_gfx.running == nullptr) return;
  // NOTE: the flag may already name another renderer (GfxSetRenderer while one runs); fonts and
  // images still go back to the renderer that made them.
  int flag = g_gfx.rendererFlag;
  g_gfx.rendererFlag = g_gfx.running == GfxD3dRenderer() ? GFX_RENDERER_D3D : GFX_RENDERER_DDRAW;
  FontReleaseAll();
  BitmapUnloadImages();
  g_gfx.rendererFlag = flag;
  const GfxRenderer* renderer = g_gfx.running;
  g_gfx.running = nullptr;
  renderer->shutdown();
}

// Starts one renderer; after success every bitmap, font and the background belong to it.
int StartRenderer(const GfxRenderer* renderer) {
  if (renderer->init() == 0) return 0;
  g_gfx.running = renderer;
  BitmapReloadImages();
  FontReloadAll();
  renderer->setBackground(g_gfx.backgroundName);
  return 1;
}

// The image belongs to the active renderer (images of an earlier renderer are never drawn).
bool Usable(const GfxImage* image) {
  return image != nullptr && image->renderer == g_gfx.rendererFlag && g_gfx.running == Active();
}

}  // namespace

const char* GfxBackgroundName() { return g_gfx.backgroundName; }

bool GfxTakeRepaint() {
  bool set = g_gfx.repaint != 0;
  g_gfx.repaint = 0;
  return set;
}

bool GfxD3dInitFailureRequested() { return g_gfx.d3dInitFails; }
void GfxSetD3dInitFailure(bool fail) { g_gfx.d3dInitFails = fail; }

bool GfxClipImage(int x, int y, int width, int height, const GfxRect& clip, GfxRect* visible) {
  // 64-bit so that images near the coordinate limits cannot wrap around.
  int64_t left = x, top = y, right = int64_t(x) + width, bottom = int64_t(y) + height;
  if (right <= clip.left || left >= clip.right || bottom <= clip.top || top >= clip.bottom) {
    return false;
  }
  if (left < clip.left) left = clip.left;
  if (top < clip.top) top = clip.top;
  if (right > clip.right) right = clip.right;
  if (bottom > clip.bottom) bottom = clip.bottom;
  if (left >= right || top >= bottom) return false;
  visible->left = int32_t(left);
  visible->top = int32_t(top);
  visible->right = int32_t(right);
  visible->bottom = int32_t(bottom);
  return true;
}

void GfxSetRenderer(int flag) {
  RegisterDump();
  g_gfx.rendererFlag = flag ? GFX_RENDERER_D3D : GFX_RENDERER_DDRAW;
}

int GfxGetRenderer() { return g_gfx.rendererFlag; }

int GfxInit() {
  RegisterDump();
  StopRunning();
  if (g_gfx.rendererFlag == GFX_RENDERER_D3D) {
    if (StartRenderer(GfxD3dRenderer())) return 1;
    g_gfx.rendererFlag = GFX_RENDERER_DDRAW;
  }
  return StartRenderer(GfxDdrawRenderer());
}

void GfxShutdown() { StopRunning(); }

int GfxSwitchRenderer(bool wantD3d) {
  int wanted = wantD3d ? GFX_RENDERER_D3D : GFX_RENDERER_DDRAW;
  if (wanted == g_gfx.rendererFlag) return g_gfx.rendererFlag;
  GfxShutdown();
  g_gfx.rendererFlag = wanted;
  if (GfxInit() == 0) {
    GfxShutdown();
    g_gfx.rendererFlag = wanted == GFX_RENDERER_D3D ? GFX_RENDERER_DDRAW : GFX_RENDERER_D3D;
    GfxInit();
  }
  GfxMarkDirty();
  GfxNotifyRedrawAll();
  return g_gfx.rendererFlag;
}

void GfxClear() { Active()->clear(); }
void GfxUpdateWindowRect() { Active()->updateWindowRect(); }
int GfxCanDraw() { return Active()->canDraw(); }
void GfxBeginScene() { Active()->beginScene(); }
void GfxBegin2D() { Active()->begin2D(); }
void GfxEndScene() { Active()->endScene(); }
void GfxPresent() { Active()->present(); }

void GfxSetBackground(const char* fileName) {
  std::snprintf(g_gfx.backgroundName, sizeof g_gfx.backgroundName, "%s",
                fileName ? fileName : "");
  if (g_gfx.running == Active()) Active()->setBackground(g_gfx.backgroundName);
}

void GfxMarkDirty() { g_gfx.repaint = 1; }

void GfxSetRedrawListener(GfxRedrawListener listener) { g_redrawListener = listener; }
void GfxNotifyRedrawAll() {
  if (g_redrawListener != nullptr) g_redrawListener();
}

void GfxRestoreBackground(const GfxRect& rect) {
  if (g_gfx.rendererFlag == GFX_RENDERER_DDRAW && g_gfx.running == GfxDdrawRenderer()) {
    DdrawRestoreBackground(rect);
  }
}
void GfxFinishScreens() { Active()->finishScreens(); }

GfxImage* GfxLoadImage(const char* path) {
  if (path == nullptr || g_gfx.running != Active()) return nullptr;
  GfxImage* image = Active()->loadImage(path);
  if (image != nullptr) image->renderer = g_gfx.rendererFlag;
  return image;
}

void GfxFreeImage(GfxImage* image) {
  if (image == nullptr) return;
  // NOTE: freed by the renderer that made it, whichever is active now.
  (image->renderer == GFX_RENDERER_D3D ? GfxD3dRenderer() : GfxDdrawRenderer())->freeImage(image);
}

int GfxImageWidth(const GfxImage* image) { return image ? image->width : 0; }
int GfxImageHeight(const GfxImage* image) { return image ? image->height : 0; }
int GfxImageHasAlpha(const GfxImage* image) { return image ? image->hasAlpha : 0; }

void GfxDrawImage(int x, int y, GfxImage* image, const GfxRect* clip, uint32_t tint) {
  if (!Usable(image)) return;
  static const GfxRect kScreen = {0, 0, kGfxScreenWidth, kGfxScreenHeight};
  Active()->drawImage(x, y, image, clip ? *clip : kScreen, tint);
}

void GfxDrawText(FontRecord* font, const char* text, int x, int y, const GfxTextStyle& style) {
  if (font == nullptr || text == nullptr) return;
  Active()->drawText(font, text, x, y, style);
}

int GfxTextWidth(FontRecord* font, const char* text) {
  if (font == nullptr || text == nullptr) return 0;
  return Active()->textWidth(font, text);
}

int GfxTextHeight(FontRecord* font, const char* text) {
  if (font == nullptr || text == nullptr) return 0;
  return Active()->textHeight(font, text);
}

void GfxCreateFont(FontRecord* font) {
  if (font != nullptr) Active()->createFont(font);
}

void GfxDeleteFont(FontRecord* font) {
  if (font != nullptr) Active()->deleteFont(font);
}

const uint32_t* GfxPresentedPixels() {
  const uint32_t* pixels = Active()->presentedPixels();
  if (pixels != nullptr) return pixels;
  if (g_gfx.blankPicture.empty()) {
    g_gfx.blankPicture.assign(size_t(kGfxScreenWidth) * kGfxScreenHeight, 0xFF000000u);
  }
  return g_gfx.blankPicture.data();
}
