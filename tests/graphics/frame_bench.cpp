// A full in-game frame of the normal board through the Direct3D-style renderer: the background
// picture with its see-through board hole, 108 tiles with the wrapped ring, 108 empty-tile
// underlays, 60 buttons and 300 glyph-sized quads, headless (software rasterizer, one core).
#include <benchmark/benchmark.h>

#include "graphics/d3d8/d3d8.h"
#include "graphics/d3d8/device.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "../graphics/gfx_test_util.h"

namespace {

struct FrameScene {
  std::vector<GfxImage*> kinds;
  GfxImage* empty = nullptr;
  std::vector<GfxImage*> buttons;
  FontRecord* font = nullptr;
};

void WriteSceneFiles() {
  // The background: opaque except for the board's rectangle (12 x 9 tiles of 48 at 32, 96).
  WriteBytes("art/ui/main.jpg", ImageEncodeJpeg(MakePicture(800, 600, PatternColour), 85));
  std::vector<uint8_t> alpha(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      alpha[y * 800 + x] = (x >= 32 && x < 32 + 576 && y >= 96 && y < 96 + 432) ? 0 : 255;
  WriteBytes("art/ui/main_a.jpg", ImageEncodeJpegGrey(800, 600, alpha, 90));
  std::vector<uint8_t> round(48 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) round[y * 48 + x] = (x - 24) * (x - 24) + (y - 24) * (y - 24) < 500 ? 255 : 0;
  for (int k = 0; k < 7; ++k) {
    std::string name = "kind" + std::to_string(k);
    WriteBytes(name + ".bmp", ImageEncodeBmp24(MakePicture(48, 48, [k](int x, int y) {
                 return PatternColour(x + k * 9, y);
               })));
    WriteBytes(name + "_a.bmp", ImageEncodeBmpGrey(48, 48, round));
  }
  WriteBytes("empty.bmp", ImageEncodeBmp24(MakePicture(48, 48, [](int, int) { return 0xFF202020u; })));
  for (int b = 0; b < 4; ++b) {
    WriteBytes("button" + std::to_string(b) + ".bmp",
               ImageEncodeBmp24(MakePicture(120, 40, [b](int x, int y) { return PatternColour(x, y + b); })));
  }
}

FrameScene LoadScene() {
  FrameScene scene;
  for (int k = 0; k < 7; ++k) scene.kinds.push_back(GfxLoadImage(("kind" + std::to_string(k) + ".bmp").c_str()));
  scene.empty = GfxLoadImage("empty.bmp");
  for (int b = 0; b < 4; ++b) scene.buttons.push_back(GfxLoadImage(("button" + std::to_string(b) + ".bmp").c_str()));
  scene.font = FontGet("arial", 20);
  GfxSetBackground("art/ui/main.jpg");
  return scene;
}

void FreeScene(FrameScene& scene) {
  for (GfxImage* image : scene.kinds) GfxFreeImage(image);
  for (GfxImage* image : scene.buttons) GfxFreeImage(image);
  GfxFreeImage(scene.empty);
  FontFreeAll();
  GfxSetBackground("");
}

void DrawBoardAndBackground(const FrameScene& scene) {
  const GfxRect board = {32, 96, 32 + 576, 96 + 432};
  // The board with its wrapped ring, one underlay under every tile.
  int drawn = 0;
  for (int i = 0; i < 14; ++i) {
    for (int j = 10; j >= 0; --j) {
      int x = 32 + (i - 1) * 48 + 7, y = 96 + (j - 1) * 48;
      if (drawn < 108) GfxDrawImage(x, y, scene.empty, &board, 0x80FFFFFFu);
      GfxDrawImage(x, y + 5, scene.kinds[(i * 3 + j * 5) % 7], &board, 0x80FFFFFFu);
      ++drawn;
    }
  }
  GfxFinishScreens();
}

void DrawBoardFrame(const FrameScene& scene) {
  GfxBeginScene();
  GfxBegin2D();
  DrawBoardAndBackground(scene);
  GfxEndScene();
  GfxPresent();
}

void DrawFrame(const FrameScene& scene) {
  GfxBeginScene();
  GfxBegin2D();
  DrawBoardAndBackground(scene);
  // 60 buttons with a caption of 5 letters each.
  for (int b = 0; b < 60; ++b) {
    int x = 620 + (b % 3) * 60 - 60, y = 10 + (b / 3) * 29;
    GfxDrawImage(x, y, scene.buttons[b % 4], nullptr, kGfxTintNone);
    GfxDrawText(scene.font, "Level", x + 60, y + 10, GfxTextStyle{0, 0, 0, 0xFFFFFFFFu, false});
  }
  GfxEndScene();
  GfxPresent();
}

// Argument: 1 draws every frame whole (what a changed picture costs), 0 lets the device draw
// only what can differ from the last frame (the same frame again costs its recording).
void RunFrames(benchmark::State& state) {
  DevSetDrawWhole(state.range(0) != 0);
  TempFolder folder;
  WriteSceneFiles();
  GfxSetRenderer(GFX_RENDERER_D3D);
  if (GfxInit() != 1) {
    state.SkipWithError("renderer did not start");
    return;
  }
  FrameScene scene = LoadScene();
  for (auto _ : state) DrawFrame(scene);
  D3dFrameCounts counts = D3dLastFrameCounts();
  state.counters["draw_calls"] = counts.drawCalls;
  // The goal counts the background and the board alone: draw them once more by themselves.
  FrameScene boardOnly = scene;
  boardOnly.buttons.clear();
  DrawBoardFrame(boardOnly);
  state.counters["board_draw_calls"] = D3dLastFrameCounts().drawCalls;
  state.counters["quads"] = counts.quads;
  FreeScene(scene);
  GfxShutdown();
  DevSetDrawWhole(false);
}

void BM_FrameSoftware(benchmark::State& state) { RunFrames(state); }
BENCHMARK(BM_FrameSoftware)->ArgNames({"whole"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
