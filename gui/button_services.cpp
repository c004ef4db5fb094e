// The default service table of the buttons. Depends on: audio/sound.h. Images, fonts and drawing
// are wired to the graphics facade once it is in place; until then buttons have no images and no
// fonts, which the runtime treats like missing files.
#include "gui/button_services.h"

#include "audio/sound.h"  // SoundPlay

namespace {
BitmapEntry* NoBitmap(const char*) { return nullptr; }
int NoSize(BitmapEntry*) { return 0; }
FontRecord* NoFont(const char*, int) { return nullptr; }
int NoTextWidth(FontRecord*, const char*) { return 0; }
void NoImage(int, int, BitmapEntry*, uint32_t) {}
void NoText(FontRecord*, const char*, int, int, int, int, uint32_t, uint32_t, bool) {}

const ButtonServices kDefaultServices = {NoBitmap, NoSize,  NoSize, NoFont,
                                         NoTextWidth, NoImage, NoText, SoundPlay};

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
