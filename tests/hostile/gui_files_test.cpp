// Damaged layouts loaded into live buttons, then hovered, pressed, clicked and drawn: whatever
// the fields hold (huge boxes and coordinates, odd flags and font sizes, strings without their
// terminator), the button runtime must stay inside its buffers.
#include <gtest/gtest.h>

#include <string>

#include "graphics/gfx.h"

#include "tests/gui/gui_fixture.h"
#include "tests/hostile/mutate.h"

namespace {

class HostileLayouts : public GuiTest {};

TEST_F(HostileLayouts, DamagedLayoutsMakeButtonsThatRunAndDraw) {
  std::vector<LayoutRawRecord> records;
  for (int i = 0; i < 5; ++i) {
    LayoutRawRecord record = ImageRecord(i + 1, 40 * i, 30 * i, "n", i % 2 ? "h" : nullptr, "p");
    record.text = Str("Caption with a few words " + std::to_string(i));
    record.tooltip = Str("Tip " + std::to_string(i));
    record.fontName = Str("arial");
    record.fontSize = 10 + i;
    record.flags = static_cast<uint32_t>(i & 3);
    record.boxWidth = i * 50;
    records.push_back(record);
  }
  const std::vector<uint8_t> good = LayoutBytes(records);
  Mutator mutator(46);
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    const std::string path = folder + "/damaged.but";
    WriteBytes(path, mutator.Damage(good));
    ASSERT_TRUE(LayoutLoad(path.c_str()));
    uint32_t frame = 16;
    for (int step = 0; step < 24; ++step) {
      int x = static_cast<int>(mutator.Below(900)) - 50;
      int y = static_cast<int>(mutator.Below(700)) - 50;
      ButtonsUpdate(x, y, step % 3 == 1, frame);
      ButtonsDraw();
    }
    ButtonsRedrawAll();
    LayoutUnload(path.c_str());
    ButtonsDestroyAll();
  }
}

// The same through the real services under both renderers: the fonts a damaged record names (at
// any size) are made, measured and drawn, and its captions wrapped in whatever box it gives.
TEST_F(HostileLayouts, DamagedTextRecordsDrawThroughBothRenderers) {
  std::vector<LayoutRawRecord> records;
  const char* fonts[] = {"arial", "dejavu sans", "no such face"};
  for (int i = 0; i < 3; ++i) {
    LayoutRawRecord record = ImageRecord(i + 1, 100 + 200 * i, 80 * i, nullptr);
    record.text = Str("A caption long enough to wrap over a few lines " + std::to_string(i));
    record.fontName = Str(fonts[i]);
    record.fontSize = 12 + 4 * i;
    record.flags = static_cast<uint32_t>(i);
    record.boxWidth = 60 + 40 * i;
    records.push_back(record);
  }
  const std::vector<uint8_t> good = LayoutBytes(records);
  ButtonServicesSet(&ButtonServicesDefault());
  Mutator mutator(47);
  for (int renderer : {GFX_RENDERER_D3D, GFX_RENDERER_DDRAW}) {
    SCOPED_TRACE(renderer);
    GfxSetD3dInitFailure(false);
    GfxSetRenderer(renderer);
    ASSERT_EQ(GfxInit(), 1);
    for (int round = -1; round < 20; ++round) {
      SCOPED_TRACE(round);
      std::vector<uint8_t> file = round < 0 ? good : mutator.Damage(good);
      if (round >= 0 && round % 4 == 0 && file.size() > 100) {
        // A font size word at a boundary: the size field follows the font name of the first
        // record; anywhere near it will do for damage.
        size_t at = 60 + mutator.Below(40);
        const uint32_t sizes[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 5000u};
        for (int b = 0; b < 4; ++b) file[at + b] = static_cast<uint8_t>(sizes[round / 4 % 4] >> (8 * b));
      }
      const std::string path = folder + "/text.but";
      WriteBytes(path, file);
      ASSERT_TRUE(LayoutLoad(path.c_str()));
      GfxClear();
      GfxBeginScene();
      GfxBegin2D();
      ButtonsUpdate(static_cast<int>(mutator.Below(800)), static_cast<int>(mutator.Below(600)), false, 16);
      ButtonsRedrawAll();
      ButtonsDraw();
      GfxFinishScreens();
      GfxEndScene();
      GfxPresent();
      if (round < 0) {  // the undamaged layout: its captions are on the picture
        const uint32_t* picture = GfxPresentedPixels();
        int lit = 0;
        for (int i = 0; i < kGfxScreenWidth * kGfxScreenHeight; ++i) lit += (picture[i] & 0xFFFFFF) != 0;
        ASSERT_GT(lit, 200);
      }
      ButtonsDestroyAll();
    }
    GfxShutdown();
  }
}

}  // namespace
