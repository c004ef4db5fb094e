// The engine's hooks: what the lower layers report reaches the upper ones once the engine has
// installed them (the frame does at start-up).
#include "app/engine_hooks.h"

#include <gtest/gtest.h>

#include <functional>

#include "graphics/ddraw/ddraw.h"  // DdrawTestLoseSurfaces, DdrawOpenCount
#include "graphics/gfx.h"
#include "gui/button.h"
#include "platform/window.h"
#include "script/script.h"

namespace {

class EngineHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineHooksInstall();
    GfxSetD3dInitFailure(false);
    GfxSetBackground("");
  }
  void TearDown() override {
    ButtonsDestroyAll();
    GfxShutdown();
    FreeScriptFunctions();
  }
};

TEST_F(EngineHooks, TheDirect3DStyleRendererBringsItsScriptFunctions) {
  GfxSetRenderer(GFX_RENDERER_D3D);
  ASSERT_EQ(GfxInit(), 1);
  ASSERT_EQ(GfxGetRenderer(), GFX_RENDERER_D3D);
  for (const char* name : {"SetRenderTarget", "PixelToTexel", "Clear", "StopScript",
                           "CreateMipMaps", "GaussianWeights", "SetOverrideCameraObject"}) {
    EXPECT_NE(FindScriptFunction(name), nullptr) << name;
  }
  // Clear with -1 takes the last clear colour, otherwise opaque red, green, blue.
  ScriptFunction* clear = FindScriptFunction("Clear");
  ASSERT_NE(clear, nullptr);
  ScriptValue arguments[5];
  for (ScriptValue& value : arguments) value.integer = 0;
  arguments[0].integer = 1;
  arguments[2].integer = 0x12;
  arguments[3].integer = 0x34;
  arguments[4].integer = 0x56;
  GfxBeginScene();
  clear->function(5, arguments);
  GfxEndScene();
  GfxPresent();
  EXPECT_EQ(GfxPresentedPixels()[5 * kGfxScreenWidth + 5], 0xFF123456u);
}

// Every report that what was drawn is gone marks every button for drawing again.
TEST_F(EngineHooks, ButtonsAreDrawnAgainWheneverTheirPictureIsGone) {
  struct Case {
    const char* what;
    int renderer;
    std::function<void()> report;
  } cases[] = {
      {"a renderer switch", GFX_RENDERER_DDRAW, [] { GfxSwitchRenderer(true); }},
      {"a Direct3D-style scene", GFX_RENDERER_D3D, [] { GfxBeginScene(); GfxEndScene(); }},
      {"lost surfaces restored", GFX_RENDERER_DDRAW,
       [] {
         DdrawTestLoseSurfaces();
         GfxPresent();
       }},
      {"a display-mode change", GFX_RENDERER_DDRAW, [] { SetDisplayMode(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GfxSetRenderer(c.renderer);
    ASSERT_EQ(GfxInit(), 1);
    CButton* button = new CButton("n", nullptr, nullptr, 0, 0, nullptr, nullptr, 0);
    ButtonsDraw();
    ASSERT_FALSE(button->NeedsRedraw());
    c.report();
    EXPECT_TRUE(button->NeedsRedraw());
    ButtonsDestroyAll();
    GfxShutdown();
  }
}

// A display-mode change starts the renderer afresh (its images and fonts are its own again).
TEST_F(EngineHooks, ADisplayModeChangeStartsTheRenderer) {
  GfxSetRenderer(GFX_RENDERER_DDRAW);
  GfxShutdown();
  const int opened = DdrawOpenCount();
  SetDisplayMode(false);
  EXPECT_EQ(DdrawOpenCount(), opened + 1);
}

}  // namespace
