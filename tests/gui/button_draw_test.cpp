// Buttons drawn through the real graphics facade (the Direct3D-style renderer's exact software
// picture, headless): the state image at the button's position with its real size, the caption
// centred on it in its colour over its shadow, and the slide offset moving the picture.
#include <gtest/gtest.h>
#include <unistd.h>  // chdir, getcwd

#include <algorithm>  // min, max
#include <cstdlib>    // abs, system
#include <string>

#include "graphics/bitmap.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "graphics/image_write.h"
#include "gui/button.h"
#include "gui/button_services.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t kGrey = 0xFF808080;

class ButtonDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TempFolderUnique("vexel_button_draw");
    char here[4096];
    previous = getcwd(here, sizeof here) ? here : "/";
    ASSERT_EQ(0, chdir(folder.c_str()));  // the font cache is written below the working folder
    ButtonServicesSet(nullptr);
    ButtonsDestroyAll();
    SlideOffsetSet(0.0f);
    GfxSetRenderer(GFX_RENDERER_D3D);
    ASSERT_EQ(1, GfxInit());
    ImagePixels picture;
    picture.width = 100;
    picture.height = 40;
    picture.pixels.assign(100 * 40, kGrey);
    ASSERT_TRUE(ImageWriteFile("panel.bmp", ImageEncodeBmp24(picture)));
    ASSERT_NE(nullptr, BitmapAdd("panel.bmp"));
  }
  void TearDown() override {
    ButtonsDestroyAll();
    SlideOffsetSet(0.0f);
    FontFreeAll();
    BitmapReleaseAll();
    GfxShutdown();
    if (chdir(previous.c_str()) != 0) ADD_FAILURE();
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE();
  }

  const uint32_t* Frame() {
    GfxClear();
    GfxBeginScene();
    GfxBegin2D();
    ButtonsRedrawAll();
    ButtonsDraw();
    GfxEndScene();
    GfxPresent();
    return GfxPresentedPixels();
  }

  static uint32_t At(const uint32_t* picture, int x, int y) { return picture[y * kGfxScreenWidth + x]; }

  std::string folder, previous;
};

TEST_F(ButtonDrawTest, ImageAtItsPositionWithItsRealSize) {
  CButton* button = new CButton("panel.bmp", nullptr, nullptr, 200, 100, nullptr, nullptr, 0);
  int width, height;
  button->GetSize(&width, &height);
  EXPECT_EQ(100, width);
  EXPECT_EQ(40, height);
  const uint32_t* picture = Frame();
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(kGrey, At(picture, 200, 100) | 0xFF000000);
  EXPECT_EQ(kGrey, At(picture, 299, 139) | 0xFF000000);
  EXPECT_NE(kGrey, At(picture, 300, 139) | 0xFF000000);
  EXPECT_NE(kGrey, At(picture, 199, 100) | 0xFF000000);

  SlideOffsetSet(-50.5f);  // 100 - 50.5 = 49.5, truncated to 49
  picture = Frame();
  EXPECT_EQ(kGrey, At(picture, 200, 49) | 0xFF000000);
  EXPECT_NE(kGrey, At(picture, 200, 48) | 0xFF000000);
}

TEST_F(ButtonDrawTest, CaptionCentredInItsColourOverItsShadow) {
  CButton* button = new CButton("panel.bmp", nullptr, nullptr, 200, 100, "HH", "arial", 20);
  ASSERT_NE(nullptr, button->GetFont());
  ASSERT_GT(button->GetTextWidth(), 0) << "the font measured the caption as empty";
  button->SetColour(0xFF0000FF);  // red, text colours keep red in the lowest byte
  const uint32_t* picture = Frame();
  ASSERT_NE(nullptr, picture);
  int left = 800, right = -1, top = 600, bottom = -1, shadow = 0;
  for (int y = 100; y < 140; ++y) {
    for (int x = 200; x < 300; ++x) {
      uint32_t pixel = At(picture, x, y) & 0xFFFFFF;
      int red = pixel >> 16 & 255, green = pixel >> 8 & 255, blue = pixel & 255;
      if (red > 0xC0 && green < 0x40 && blue < 0x40) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      if (red < 0x70 && red == green && green == blue) ++shadow;  // grey darkened by the shadow
    }
  }
  ASSERT_GE(right, left) << "no caption pixels";
  // The text box starts at 200 + (100 - text width) / 2 and the line's top at 120 - 10.
  int boxLeft = 200 + (100 - button->GetTextWidth()) / 2;
  EXPECT_GE(left, boxLeft);
  EXPECT_LE(right, boxLeft + button->GetTextWidth());
  EXPECT_LE(std::abs((left + right) / 2 - 250), 3);
  EXPECT_GE(top, 110);
  EXPECT_LT(bottom, 130);
  EXPECT_GT(shadow, 0);
}

}  // namespace
