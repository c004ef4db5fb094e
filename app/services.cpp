// The engine's services in start-up, frame and shutdown order. Each step calls the module that
// owns the service; a step whose module is not part of the build yet does nothing.
// Depends on: every engine module's public header, game/ (settings and progress).
#include "app/services.h"

#include "gui/button.h"

namespace {
struct ServicesState {
  AppSettings settings = {true, true, true, true, false};
  int titleHint = 0;
};
ServicesState g_services;
}  // namespace

AppSettings& AppSettingsGet() { return g_services.settings; }

void ServicesLoadSettings() {}
void ServicesSetRenderer(bool direct3d) { g_services.settings.direct3d = direct3d; }
bool ServicesRendererInit() { return true; }
bool ServicesCreate() { return true; }
void ServicesGatherTranslation() {}
void ServicesStartScriptHost() {}
void ServicesCreateTimers() {}
void ServicesInitConsole() {}
void ServicesCreateGameApp() {}
void ServicesFindCursor() {}

void ServicesMusicUpdate() {}
void ServicesTimersUpdate(uint32_t frameMs) { (void)frameMs; }
void ServicesButtonsUpdate(int pointerX, int pointerY, bool leftDown, uint32_t frameMs) {
  ButtonsUpdate(pointerX, pointerY, leftDown, frameMs);
}
bool ServicesCanDraw() { return true; }
void ServicesBeginScene() {}
void ServicesFinishScreens() {}
void ServicesDrawButtonsAndConsole() { ButtonsDraw(); }
void ServicesDrawCursor(int pointerX, int pointerY) {
  (void)pointerX;
  (void)pointerY;
}
void ServicesEndSceneAndPresent() {}
void ServicesMarkDirty() {}
bool ServicesDirect3DActive() { return g_services.settings.direct3d; }
const uint32_t* ServicesPresentedPixels() { return nullptr; }

bool ServicesLayoutLoad(const char* path) {
  (void)path;
  return true;  // until layouts exist, every screen counts its layout as loaded
}
void ServicesLayoutUnload(const char* path) { (void)path; }
void ServicesSetBackground(const char* path) { (void)path; }
int ServicesNextTitleHint() {
  int hint = g_services.titleHint;
  g_services.titleHint = (((hint % 22) + 22) % 22 + 1) % 22;
  return hint;
}

void ServicesDestroyButtons() { ButtonsDestroyAll(); }
void ServicesDestroyGameApp() {}
void ServicesFreeTimersAndConsole() {}
void ServicesDestroyRegistries() {}
void ServicesShutdownRenderer() {}
void ServicesCloseScriptHost() {}

void ServicesAudioCapture(const char* path) { (void)path; }
