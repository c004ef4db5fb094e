// libFuzzer target: a whole layout file loaded into live buttons under the software renderer of
// the Direct3D-style facade (the first byte picks the DirectDraw-style one), then hovered,
// pressed, drawn, unloaded.
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "gui/button.h"
#include "gui/layout.h"
#include "i18n/translation.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("layout_load");
  static int renderer = -1;
  int wanted = size > 0 && (data[0] & 1) != 0 ? GFX_RENDERER_DDRAW : GFX_RENDERER_D3D;
  if (renderer != wanted) {
    if (renderer >= 0) GfxShutdown();
    GfxSetRenderer(wanted);
    if (GfxInit() != 1) __builtin_trap();
    renderer = wanted;
  }
  TranslationSetFiles((folder + "translation.txt").c_str(), folder.c_str());
  const std::string path = folder + "fuzzed.but";
  FuzzPut(path, data, size);
  if (!LayoutLoad(path.c_str())) __builtin_trap();
  for (int step = 0; step < 6; ++step) {
    int x = static_cast<int>((step * 137 + size) % 900) - 50;
    int y = static_cast<int>((step * 89 + size) % 700) - 50;
    ButtonsUpdate(x, y, step % 3 == 1, 16);
    GfxBeginScene();
    GfxBegin2D();
    ButtonsRedrawAll();
    ButtonsDraw();
    GfxFinishScreens();
    GfxEndScene();
    GfxPresent();
  }
  LayoutUnload(path.c_str());
  ButtonsDestroyAll();
  return 0;
}
