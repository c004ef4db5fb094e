// The shared SDL_Renderer on the game window. Depends on: SDL2, platform/window.h.
#include "graphics/sdl_present.h"

#include <SDL.h>
#include <cstdio>  // fprintf

namespace {
struct PresentState {
  SDL_Renderer* windowRenderer = nullptr;
  SDL_Renderer* testRenderer = nullptr;
  SDL_Texture* streaming = nullptr;
  SDL_Renderer* streamingOwner = nullptr;
};
PresentState g_present;
}  // namespace

SDL_Renderer* SdlPresentRenderer() { return g_present.testRenderer ? g_present.testRenderer : g_present.windowRenderer; }
void SdlPresentUseRenderer(SDL_Renderer* renderer) { g_present.testRenderer = renderer; }
void SdlPresentShutdown() {}
bool SdlPresentPicture(const uint32_t*, int) { return false; }
void SdlPresentMessageBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}
