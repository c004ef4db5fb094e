// The one SDL_Renderer on the game window, shared by both renderers, and the streaming texture
// through which a whole picture is shown. Depends on: SDL2, platform/window.h.
#include "graphics/sdl_present.h"

#include <SDL.h>

#include <cstdio>  // fprintf

#include "platform/window.h"

namespace {

struct PresentState {
  SDL_Renderer* windowRenderer = nullptr;
  SDL_Window* window = nullptr;         // the window windowRenderer belongs to
  SDL_Renderer* testRenderer = nullptr;
  SDL_Texture* streaming = nullptr;
  SDL_Renderer* streamingOwner = nullptr;
};
PresentState g_present;

void DropStreaming() {
  if (g_present.streaming != nullptr) SDL_DestroyTexture(g_present.streaming);
  g_present.streaming = nullptr;
  g_present.streamingOwner = nullptr;
}

}  // namespace

SDL_Renderer* SdlPresentRenderer() {
  if (g_present.testRenderer != nullptr) return g_present.testRenderer;
  SDL_Window* window = PlatformSdlWindow();
  if (window == nullptr) return nullptr;
  if (g_present.windowRenderer != nullptr && g_present.window == window) {
    return g_present.windowRenderer;
  }
  SdlPresentShutdown();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED |
                                                              SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return nullptr;
  // SDL letterboxes the 800 x 600 picture and maps pointer events back to its pixels.
  SDL_RenderSetLogicalSize(renderer, 800, 600);
  g_present.windowRenderer = renderer;
  g_present.window = window;
  return renderer;
}

void SdlPresentUseRenderer(SDL_Renderer* renderer) {
  if (g_present.streamingOwner == g_present.testRenderer) DropStreaming();
  g_present.testRenderer = renderer;
}

void SdlPresentShutdown() {
  if (g_present.streamingOwner == g_present.windowRenderer) DropStreaming();
  if (g_present.windowRenderer != nullptr) SDL_DestroyRenderer(g_present.windowRenderer);
  g_present.windowRenderer = nullptr;
  g_present.window = nullptr;
}

bool SdlPresentPicture(const uint32_t* pixels, int pitchBytes) {
  SDL_Renderer* renderer = SdlPresentRenderer();
  if (renderer == nullptr || pixels == nullptr) return false;
  if (g_present.streamingOwner != renderer) {
    DropStreaming();
    g_present.streaming = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, 800, 600);
    if (g_present.streaming == nullptr) return false;
    SDL_SetTextureBlendMode(g_present.streaming, SDL_BLENDMODE_NONE);
    g_present.streamingOwner = renderer;
  }
  SDL_UpdateTexture(g_present.streaming, nullptr, pixels, pitchBytes);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, g_present.streaming, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  return true;
}

void SdlPresentMessageBox(const char* caption, const char* text) {
  SDL_Window* window = PlatformSdlWindow();
  if (window == nullptr ||
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  }
}
