// The default service table of the buttons: the bitmap registry, the font registry, the
// graphics facade and the sound registry.
// Depends on: graphics/bitmap.h, graphics/font.h, graphics/gfx.h, audio/sound.h.
#include "gui/button_services.h"

#include "audio/sound.h"      // SoundPlay
#include "graphics/bitmap.h"  // BitmapFind, BitmapEntry
#include "graphics/font.h"    // FontGet
#include "graphics/gfx.h"     // GfxDrawImage, GfxDrawText, GfxTextWidth, GfxImageWidth

namespace {
// A handle's image is read at every use: renderer switches replace it.
int ImageWidth(BitmapEntry* bitmap) { return bitmap ? GfxImageWidth(bitmap->image) : 0; }
int ImageHeight(BitmapEntry* bitmap) { return bitmap ? GfxImageHeight(bitmap->image) : 0; }

// Clipped to the screen rectangle, which is what no clip rectangle means.
void DrawImage(int x, int y, BitmapEntry* bitmap, uint32_t tint) {
  if (bitmap) GfxDrawImage(x, y, bitmap->image, nullptr, tint);
}

void RestoreBackground(int x, int y, int width, int height) {
  GfxRestoreBackground(GfxRect{x, y, x + width, y + height});
}

const ButtonServices kDefaultServices = {BitmapFind, ImageWidth,  ImageHeight, FontGet,
                                         GfxTextWidth, DrawImage, GfxDrawText, SoundPlay,
                                         RestoreBackground};

struct ServicesState {
  const ButtonServices* active = &kDefaultServices;
};
ServicesState g_services;
}  // namespace

const ButtonServices& ButtonServicesGet() { return *g_services.active; }
void ButtonServicesSet(const ButtonServices* services) {
  g_services.active = services ? services : &kDefaultServices;
}
const ButtonServices& ButtonServicesDefault() { return kDefaultServices; }
