// The picture in a real window (SDL's dummy video driver, whose window surface is plain memory),
// under both renderers: the window shows exactly the presented picture, a frame that changed
// nothing sends nothing, a change sends about its own rectangle, and a larger window shows the
// picture scaled to fit with black bars.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>  // setenv

#include "graphics/gfx.h"
#include "graphics/sdl_present.h"
#include "platform/window.h"
#include "tests/graphics/gfx_test_util.h"

namespace {

uint32_t SurfacePixel(SDL_Surface* surface, int x, int y) {
  uint32_t raw = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                    size_t(y) * surface->pitch + size_t(x) * 4);
  uint8_t r, g, b;
  SDL_GetRGB(raw, surface->format, &r, &g, &b);
  return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Every pixel of the window, scaled by a whole factor, against the presented picture.
int Mismatches(SDL_Window* window, int scale) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return -1;
  const uint32_t* shown = GfxPresentedPixels();
  int mismatches = 0;
  for (int y = 0; y < kGfxScreenHeight; ++y) {
    for (int x = 0; x < kGfxScreenWidth; ++x) {
      mismatches += SurfacePixel(surface, x * scale, y * scale) != shown[y * kGfxScreenWidth + x];
    }
  }
  return mismatches;
}

void Frame(GfxImage* image, int x, int y) {
  GfxBeginScene();
  GfxBegin2D();
  GfxMarkDirty();
  GfxFinishScreens();
  GfxDrawImage(x, y, image, nullptr, kGfxTintNone);
  GfxEndScene();
  GfxPresent();
}

TEST(WindowPresent, TheWindowShowsWhatChangedAndNothingElse) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  TempFolder folder;
  WriteBytes("p.bmp", ImageEncodeBmp24(MakePicture(40, 30, PatternColour)));
  WriteBytes("bg.bmp", ImageEncodeBmp24(MakePicture(800, 600, [](int x, int y) {
               return (x / 50 + y / 50) % 2 ? 0xFF204060u : 0xFF806040u;
             })));
  for (int renderer : {GFX_RENDERER_D3D, GFX_RENDERER_DDRAW}) {
    SCOPED_TRACE(renderer == GFX_RENDERER_D3D ? "d3d" : "ddraw");
    PlatformSetHeadless(false);
    ASSERT_TRUE(WindowCreate(true)) << WindowCreateError();
    SDL_Window* window = PlatformSdlWindow();
    ASSERT_NE(window, nullptr);
    GfxSetRenderer(renderer);
    ASSERT_EQ(GfxInit(), 1);
    GfxSetBackground("bg.bmp");
    GfxImage* image = GfxLoadImage("p.bmp");
    ASSERT_NE(image, nullptr);
    Frame(image, 100, 100);
    EXPECT_EQ(Mismatches(window, 1), 0);
    uint64_t shown = SdlPresentPixelsShown();
    Frame(image, 100, 100);
    Frame(image, 100, 100);
    EXPECT_EQ(SdlPresentPixelsShown(), shown) << "an unchanged picture sends nothing";
    Frame(image, 104, 100);
    EXPECT_EQ(Mismatches(window, 1), 0);
    EXPECT_GT(SdlPresentPixelsShown(), shown);
    EXPECT_LE(SdlPresentPixelsShown() - shown, uint64_t(44 * 30)) << "more than the change";
    // Two changes far apart in the same rows, one of them a part of a row written before.
    for (int step : {0, 3}) {
      GfxBeginScene();
      GfxBegin2D();
      GfxMarkDirty();
      GfxFinishScreens();
      GfxDrawImage(20 + step, 300, image, nullptr, kGfxTintNone);
      GfxDrawImage(700 - step, 310, image, nullptr, kGfxTintNone);
      GfxEndScene();
      GfxPresent();
      EXPECT_EQ(Mismatches(window, 1), 0);
    }
    // Twice the size: the picture fills the window, every pixel doubled.
    SDL_SetWindowSize(window, 1600, 1200);
    WindowPumpEvents(false);
    Frame(image, 104, 100);
    EXPECT_EQ(Mismatches(window, 2), 0);
    // Wider than 4:3: black bars left and right, the picture centred at the window's height.
    SDL_SetWindowSize(window, 1000, 600);
    WindowPumpEvents(false);
    Frame(image, 104, 100);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(SurfacePixel(surface, 50, 300), 0xFF000000u);
    EXPECT_EQ(SurfacePixel(surface, 950, 300), 0xFF000000u);
    EXPECT_EQ(SurfacePixel(surface, 100 + 120, 10), GfxPresentedPixels()[10 * 800 + 120]);
    GfxFreeImage(image);
    GfxSetBackground("");
    GfxShutdown();
    SdlPresentShutdown();
    WindowDestroy();
    PlatformSetHeadless(true);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
