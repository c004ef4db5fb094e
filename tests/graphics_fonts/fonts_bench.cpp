// Benchmarks: the full in-game frame under the DirectDraw-style renderer beside the
// Direct3D-style one (background picture, 108 tiles with their 108 underlays, 60 buttons, 300
// glyphs, present), and the console font's glyph sheet built with and without its cache file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics/ddraw/ddraw.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "graphics/image_write.h"

namespace fs = std::filesystem;

namespace {

// A game folder with the frame's pictures, as the working directory while a benchmark runs.
struct BenchFolder {
  BenchFolder() {
    previous = fs::current_path();
    folder = fs::temp_directory_path() / ("vexel_fonts_bench_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "fonts");
    fs::current_path(folder);
    Write("back.bmp", 800, 600, false);
    Write("tile.bmp", 48, 48, true);
    Write("empty.bmp", 48, 48, true);
    Write("button.bmp", 120, 40, true);
  }
  ~BenchFolder() {
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  static void Write(const char* name, int w, int h, bool companion) {
    ImagePixels image;
    image.width = w;
    image.height = h;
    std::vector<uint8_t> alpha;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        image.pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 5 + y * 3) * 0x010203u);
        alpha.push_back((x + y) % 7 == 0 ? 0 : 255);
      }
    ImageWriteFile(name, ImageEncodeBmp24(image));
    if (companion) {
      std::string base = name;
      base = base.substr(0, base.size() - 4) + "_a.bmp";
      ImageWriteFile(base.c_str(), ImageEncodeBmpGrey(w, h, alpha));
    }
  }
  fs::path previous;
  fs::path folder;
};

void InGameFrame(benchmark::State& state, int renderer) {
  BenchFolder folder;
  GfxSetRenderer(renderer);
  if (!GfxInit()) {
    state.SkipWithError("renderer did not start");
    return;
  }
  GfxSetBackground("back.bmp");
  GfxImage* tile = GfxLoadImage("tile.bmp");
  GfxImage* empty = GfxLoadImage("empty.bmp");
  GfxImage* button = GfxLoadImage("button.bmp");
  FontRecord* font = FontGet("arial", 20);
  const GfxRect board = {40, 60, 40 + 12 * 48, 60 + 9 * 48};
  const char* line = "SCORE 00012345 LEVEL";  // 20 glyphs, 15 lines: 300 glyphs
  for (auto _ : state) {
    if (!GfxCanDraw()) continue;
    GfxBeginScene();
    GfxBegin2D();
    GfxMarkDirty();  // the game screen rebuilds the whole picture
    GfxFinishScreens();
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 12; ++column) {
        // The ring: the dragged row is drawn shifted and wraps at the board's edge.
        int x = board.left + column * 48 + (row == 4 ? 20 : 0);
        GfxDrawImage(x, board.top + row * 48, empty, &board, 0xFFFFFFFFu);
        GfxDrawImage(x, board.top + row * 48, tile, &board, 0xFFFFFFFFu);
      }
    for (int i = 0; i < 60; ++i) GfxDrawImage(640 + (i % 2) * 20, (i * 9) % 560, button, nullptr, 0xFFFFFFFFu);
    for (int i = 0; i < 15; ++i) GfxDrawText(font, line, 700, 20 + i * 24, GfxTextStyle{0, 0, 0, 0xFFFFFFFFu, false});
    GfxEndScene();
    GfxPresent();
  }
  GfxFreeImage(tile);
  GfxFreeImage(empty);
  GfxFreeImage(button);
  FontFreeAll();
  GfxShutdown();
}

void BM_InGameFrameDdraw(benchmark::State& state) { InGameFrame(state, GFX_RENDERER_DDRAW); }
void BM_InGameFrameD3d(benchmark::State& state) { InGameFrame(state, GFX_RENDERER_D3D); }
BENCHMARK(BM_InGameFrameDdraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InGameFrameD3d)->Unit(benchmark::kMillisecond);

// The console font ("arial", 20) built as a glyph sheet: painted (its cache removed each time) or
// taken from fonts/arial_20.dds.
void ConsoleSheet(benchmark::State& state, bool withCache) {
  BenchFolder folder;
  FontRecord record{};
  char face[] = "arial";
  record.faceName = face;
  record.size = 20;
  BuildGlyphSheet(&record);  // writes the cache
  ReleaseGlyphSheet(&record);
  for (auto _ : state) {
    if (!withCache) fs::remove("fonts/arial_20.dds");
    BuildGlyphSheet(&record);
    benchmark::DoNotOptimize(record.rendererFont);
    ReleaseGlyphSheet(&record);
  }
}

void BM_ConsoleSheetPainted(benchmark::State& state) { ConsoleSheet(state, false); }
void BM_ConsoleSheetCached(benchmark::State& state) { ConsoleSheet(state, true); }
BENCHMARK(BM_ConsoleSheetPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleSheetCached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
