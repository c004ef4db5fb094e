// The one SDL_Renderer on the game window, shared by both renderers: logical size 800 x 600 with
// letterboxing, so SDL maps pointer events back to picture pixels. Headless there is none and the
// renderers draw in software. Only renderer device layers include this header.
#pragma once

#include <cstdint>

struct SDL_Renderer;

// The renderer on PlatformSdlWindow(), created on first use; none when headless.
SDL_Renderer* SdlPresentRenderer();
// Tests: draw through this renderer (an offscreen software one) instead; none restores the
// window's. The caller keeps ownership.
void SdlPresentUseRenderer(SDL_Renderer* renderer);
// Destroys the window's renderer (at exit, or before the window goes).
void SdlPresentShutdown();
// Shows a whole 800 x 600 picture (0xXXRRGGBB, pitch in bytes) through a streaming texture and
// presents it. False when there is no renderer.
bool SdlPresentPicture(const uint32_t* pixels, int pitchBytes);
// A message box with its own caption and the error icon (stderr when headless).
void SdlPresentMessageBox(const char* caption, const char* text);
