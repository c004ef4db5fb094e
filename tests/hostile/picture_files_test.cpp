// Damaged pictures through both renderers: images (with their alpha companions) loaded, drawn
// clipped and unclipped anywhere on the screen, and background pictures (with their grey
// companions) set and repainted, frame after frame. The readers have their own tests; these
// check that whatever size and format a damaged file decodes to, drawing it stays in bounds.
#include <gtest/gtest.h>

#include <string>

#include "graphics/gfx.h"
#include "graphics/image_write.h"
#include "tests/graphics/gfx_test_util.h"
#include "tests/hostile/mutate.h"

namespace {

ImagePixels Pattern(int w, int h) {
  return MakePicture(w, h, [](int x, int y) { return PatternColour(x, y); });
}

class HostilePictures : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    GfxSetD3dInitFailure(false);
    GfxSetBackground("");
    GfxSetRenderer(GetParam());
    ASSERT_EQ(GfxInit(), 1);
  }
  void TearDown() override {
    GfxSetBackground("");
    GfxShutdown();
  }
  void Frame(GfxImage* image, Mutator& mutator) {
    GfxClear();
    GfxBeginScene();
    GfxBegin2D();
    for (int n = 0; n < 4 && image != nullptr; ++n) {
      int x = static_cast<int>(mutator.Below(1000)) - 100;
      int y = static_cast<int>(mutator.Below(800)) - 100;
      GfxRect clip = {x + 3, y + 2, x + 40, y + 30};
      GfxDrawImage(x, y, image, n % 2 ? &clip : nullptr, n == 3 ? 0x80FF0000u : kGfxTintNone);
    }
    GfxMarkDirty();
    GfxFinishScreens();
    GfxEndScene();
    GfxPresent();
  }
  TempFolder folder_;
};

TEST_P(HostilePictures, DamagedImagesAndBackgroundsDrawInBounds) {
  struct Seed {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* companion;  // written beside it, damaged too
    std::vector<uint8_t> companionBytes;
  };
  const std::vector<Seed> seeds = {
      {"tile.bmp", ImageEncodeBmp24(Pattern(37, 21)), "tile_a.bmp",
       ImageEncodeBmpGrey(37, 21, std::vector<uint8_t>(37 * 21, 200))},
      {"photo.jpg", ImageEncodeJpeg(Pattern(48, 32), 80), "photo_a.bmp",
       ImageEncodeBmpGrey(48, 32, std::vector<uint8_t>(48 * 32, 90))},
      {"back.jpg", ImageEncodeJpeg(Pattern(300, 260), 70), "back_a.jpg",
       ImageEncodeJpegGrey(300, 260, std::vector<uint8_t>(300 * 260, 128), 90)},
      {"wide.bmp", ImageEncodeBmp24(Pattern(900, 7)), nullptr, {}},
  };
  Mutator mutator(71 + static_cast<uint32_t>(GetParam()));
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const Seed& seed = seeds[round % seeds.size()];
    WriteBytes(seed.name, round % 8 < 2 ? seed.bytes : mutator.Damage(seed.bytes));
    if (seed.companion != nullptr) {
      // Each renderer looks for its own companion name: "a_a.bmp" and "a.bmp_a.bmp".
      WriteBytes(seed.companion, mutator.Damage(seed.companionBytes));
      WriteBytes(std::string(seed.name) + "_a.bmp", mutator.Damage(seed.companionBytes));
    }
    GfxImage* image = GfxLoadImage(seed.name);
    if (image != nullptr) {
      ASSERT_GT(GfxImageWidth(image), 0);
      ASSERT_GT(GfxImageHeight(image), 0);
    }
    GfxSetBackground(seed.name);
    Frame(image, mutator);
    Frame(image, mutator);
    GfxFreeImage(image);
  }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, HostilePictures,
                         ::testing::Values(GFX_RENDERER_D3D, GFX_RENDERER_DDRAW));

}  // namespace
