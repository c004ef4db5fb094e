// The DirectDraw-style renderer through the graphics facade: clipped and colour-keyed blits in
// both display depths, the kept back buffer and background repaints, lost surfaces and a lost
// display, text, and renderer switching with the fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/ddraw/ddraw.h"
#include "graphics/dds_write.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "graphics/image_write.h"
#include "graphics/renderer.h"  // GfxTakeRepaint

namespace fs = std::filesystem;

namespace {

// Runs the drawing facade on the DirectDraw-style renderer and checks presented pixels, image
// handles and font kinds. The fixture gives each test its own working folder and a started,
// cleared renderer; tests write small images there, load them by relative name, draw, present and
// read back through Shown. Tests that run at both 32 and 16 bits pass expected colours through
// AsDisplayed, because the shorter format rounds them. Display depth, forced failures and the
// chosen renderer outlive a fixture, so set-up puts them in place before GfxInit.
const uint32_t kWhite = 0xFFFFFFFFu;

// A fresh game folder as the working directory, the DirectDraw-style renderer running.
class DdrawFixture : public ::testing::TestWithParam<int> {
 protected:
  // Bits() is virtual and is asked here rather than in a constructor, where the override of a
  // derived fixture would not be reached yet.
  void SetUp() override {
    previous_ = fs::current_path();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterised tests have a slash in their name, as in "CompanionGivesTheColourKey/Bits16".
    // Left in, it would make a nested folder, and TearDown would remove only the inner one.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("vexel_ddraw_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "art" / "autobitmaps");
    fs::create_directories(folder_ / "fonts");
    fs::current_path(folder_);
    DdrawSetDisplayBits(Bits());
    GfxSetD3dInitFailure(false);
    DdrawTestFailOpen(false);
    GfxSetRenderer(GFX_RENDERER_DDRAW);
    ASSERT_EQ(GfxInit(), 1);
    GfxClear();
  }
  // Images and fonts go before the renderer they were made with. The working directory is moved
  // back before the folder is deleted, so the process is never left in a directory that no longer
  // exists.
  void TearDown() override {
    BitmapReleaseAll();
    FontFreeAll();
    GfxShutdown();
    GfxSetD3dInitFailure(false);
    DdrawSetDisplayBits(32);
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  virtual int Bits() const { return 32; }

  // An image file of w x h pixels from a function of (x, y), and its companion when given.
  template <typename Colour>
  static void WriteImage(const char* path, int w, int h, Colour colour,
                         const std::vector<uint8_t>* companion = nullptr) {
    ImagePixels image;
    image.width = w;
    image.height = h;
    // Rows go in from y = 0, each from left to right, the same order in which the companion bytes
    // are listed.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.pixels.push_back(colour(x, y));
    // A failed assertion leaves only this helper; the calling test goes on and stops at its own
    // check of the loaded image.
    ASSERT_TRUE(ImageWriteFile(path, ImageEncodeBmp24(image)));
    if (companion) {
      std::string name = path;
      // The companion sits beside the picture with "_a" before the extension: "key.bmp" gets
      // "key_a.bmp".
      name = name.substr(0, name.rfind(".bmp")) + "_a.bmp";
      ASSERT_TRUE(ImageWriteFile(name.c_str(), ImageEncodeBmpGrey(w, h, *companion)));
    }
  }
  // The picture after one present.
  static uint32_t Shown(int x, int y) {
    return GfxPresentedPixels()[static_cast<size_t>(y) * kGfxScreenWidth + x];
  }
  // The 0xAARRGGBB colour as the display keeps it (5-6-5 loses the low bits).
  uint32_t AsDisplayed(uint32_t colour) const {
    // At 16 bits each channel is cut to its top 5, 6 or 5 bits, then widened by repeating its high
    // bits below. 0xFF3060F0 gives 6, 24 and 30, which widen to 0x31, 0x61 and 0xF7, so 0xFF3161F7
    // is expected. White and black come through unchanged.
    if (Bits() == 32) return colour | 0xFF000000u;
    uint32_t r = (colour >> 19) & 0x1F, g = (colour >> 10) & 0x3F, b = (colour >> 3) & 0x1F;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
           ((b << 3) | (b >> 2));
  }

  fs::path previous_;
  fs::path folder_;
};

// Column x of a 10-pixel-wide image has the colour 0x100000 * (x + 1).
uint32_t ColumnColour(int x, int) { return 0xFF000000u | (static_cast<uint32_t>(x + 1) * 0x101010u); }

class DdrawBoth : public DdrawFixture {
 protected:
  int Bits() const override { return GetParam(); }
};

TEST_P(DdrawBoth, ClippedBlitsKeepPixelsInPlace) {
  // Neighbouring columns differ by 16 in each channel, more than 5-6-5 rounds away, so a picture
  // shifted by one column is noticed at both depths.
  WriteImage("img.bmp", 10, 4, ColumnColour);
  GfxImage* image = GfxLoadImage("img.bmp");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GfxImageWidth(image), 10);
  EXPECT_EQ(GfxImageHasAlpha(image), 0);
  struct Case {
    const char* what;
    int x;
    GfxRect clip;
    bool useClip;
    int firstScreenColumn, lastScreenColumn;  // drawn columns, -1 when none
  } cases[] = {
      {"left of the screen", -4, {}, false, 0, 5},                // its columns 4 to 9
      {"right of the screen", 795, {}, false, 795, 799},
      {"trimmed on both sides", 100, {103, 0, 106, 600}, true, 103, 105},
      {"right edge on the clip's left", 100, {110, 0, 200, 600}, true, -1, -1},
      {"one column of overlap", 100, {109, 0, 200, 600}, true, 109, 109},
      {"clip beyond the screen", 795, {0, 0, 2000, 2000}, true, 795, 799},
  };
  // The right edge of a clip is exclusive: the image at x = 100 covers columns 100 to 109, so a
  // clip from 103 to 106 leaves 103 to 105, and one starting at 110 leaves nothing.
  for (const Case& c : cases) {
    // The back buffer keeps earlier drawing, so without this clear the columns of the previous
    // case would still be there.
    GfxClear();
    GfxDrawImage(c.x, 10, image, c.useClip ? &c.clip : nullptr, 0x00000000u);  // tint ignored
    GfxPresent();
    for (int sx = 0; sx < kGfxScreenWidth; ++sx) {
      bool drawn = c.firstScreenColumn >= 0 && sx >= c.firstScreenColumn && sx <= c.lastScreenColumn;
      // Screen column minus image x gives the source column. With the image at -4, screen column 0
      // must show its column 4, 0xFF505050, and not column 0.
      uint32_t expected = drawn ? AsDisplayed(ColumnColour(sx - c.x, 0)) : AsDisplayed(kWhite);
      ASSERT_EQ(Shown(sx, 11), expected) << c.what << " column " << sx;
    }
    // Row 9 lies directly above the image, whose rows are 10 to 13, and must still be white.
    EXPECT_EQ(Shown(c.firstScreenColumn < 0 ? 0 : c.firstScreenColumn, 9), AsDisplayed(kWhite)) << c.what;
  }
  GfxFreeImage(image);
}

TEST_P(DdrawBoth, CompanionGivesTheColourKey) {
  // Eleven pixels, the four companion values in turn: 127 (transparent), 128 (opaque), 255 over
  // pure black, 0 (wide enough for the copy of several pixels at a time and the rest).
  std::vector<uint8_t> companion;
  for (int x = 0; x < 11; ++x) companion.push_back(std::vector<uint8_t>{127, 128, 255, 0}[x % 4]);
  WriteImage("key.bmp", 11, 1, [](int x, int) { return x % 4 == 2 ? 0xFF000000u : 0xFF3060F0u; },
             &companion);
  GfxImage* image = GfxLoadImage("key.bmp");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GfxImageHasAlpha(image), 1);
  GfxClear();
  GfxDrawImage(0, 0, image, nullptr, kWhite);
  GfxPresent();
  for (int x = 0; x < 11; x += 4) {
    EXPECT_EQ(Shown(x, 0), AsDisplayed(kWhite)) << x;                // 127: not drawn
    EXPECT_EQ(Shown(x + 1, 0), AsDisplayed(0xFF3060F0u)) << x + 1;   // 128: drawn
    // Opaque black stays visible: it became the value 1, one unit of blue.
    EXPECT_EQ(DdrawBackBufferPixel(x + 2, 0) & (Bits() == 32 ? 0x00FFFFFFu : 0xFFFFu), 1u);
    EXPECT_NE(Shown(x + 2, 0), AsDisplayed(kWhite)) << x + 2;
    if (x + 3 < 11) {
      EXPECT_EQ(Shown(x + 3, 0), AsDisplayed(kWhite)) << x + 3;
    }
  }
  GfxFreeImage(image);

  // Without companion black is drawn like any colour.
  WriteImage("plain.bmp", 2, 1, [](int, int) { return 0xFF000000u; });
  image = GfxLoadImage("plain.bmp");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GfxImageHasAlpha(image), 0);
  GfxClear();
  GfxDrawImage(0, 0, image, nullptr, kWhite);
  GfxPresent();
  EXPECT_EQ(Shown(0, 0), 0xFF000000u);
  GfxFreeImage(image);
}

TEST_P(DdrawBoth, LostSurfacesComeBackWithTheirTransparency) {
  std::vector<uint8_t> companion = {0, 255, 255, 0};
  WriteImage("lost.bmp", 4, 1, [](int, int) { return 0xFF8040C0u; }, &companion);
  GfxImage* image = GfxLoadImage("lost.bmp");
  ASSERT_NE(image, nullptr);
  DdrawTestLoseSurfaces();
  GfxDrawImage(0, 0, image, nullptr, kWhite);  // answered lost: the image is drawn again
  GfxPresent();                                // answered lost: everything restored
  // A fresh frame is checked, not the one in which the loss was met. The outer pixels prove that
  // the companion was applied again: with the picture alone, all four would be drawn.
  GfxClear();
  GfxDrawImage(0, 0, image, nullptr, kWhite);
  GfxPresent();
  EXPECT_EQ(Shown(0, 0), AsDisplayed(kWhite));
  EXPECT_EQ(Shown(1, 0), AsDisplayed(0xFF8040C0u));
  EXPECT_EQ(Shown(2, 0), AsDisplayed(0xFF8040C0u));
  EXPECT_EQ(Shown(3, 0), AsDisplayed(kWhite));
  GfxFreeImage(image);
}

TEST_P(DdrawBoth, BackgroundWrittenOnceAndRepaintedOnRequest) {
  WriteImage("back.bmp", 800, 600, [](int, int) { return 0xFF302010u; });
  WriteImage("dot.bmp", 1, 1, [](int, int) { return 0xFF00FF00u; });
  GfxImage* dot = GfxLoadImage("dot.bmp");
  ASSERT_NE(dot, nullptr);
  GfxTakeRepaint();
  GfxSetBackground("back.bmp");
  // Setting the background is enough for this present to show it; GfxFinishScreens has not been
  // called yet.
  GfxPresent();
  EXPECT_EQ(Shown(400, 300), AsDisplayed(0xFF302010u));
  if (Bits() == 16) {
    EXPECT_EQ(DdrawBackBufferPixel(0, 0), (6u << 11) | (8u << 5) | 2u);  // 5-6-5
  }
  // The back buffer keeps what frames draw until a repaint is asked for.
  GfxDrawImage(5, 5, dot, nullptr, kWhite);
  // The dot was drawn once and has to survive two finish and present rounds, as neither is
  // preceded by GfxMarkDirty.
  GfxFinishScreens();
  GfxPresent();
  GfxFinishScreens();
  GfxPresent();
  EXPECT_EQ(Shown(5, 5), AsDisplayed(0xFF00FF00u));
  // The mark makes the next GfxFinishScreens paint the background over the whole dot. Anything
  // meant to stay visible must therefore be drawn after that call.
  GfxMarkDirty();
  GfxFinishScreens();
  GfxPresent();
  EXPECT_EQ(Shown(5, 5), AsDisplayed(0xFF302010u));
  // An empty name changes nothing: the old picture stays and is used for repaints.
  GfxSetBackground("");
  GfxDrawImage(5, 5, dot, nullptr, kWhite);
  GfxMarkDirty();
  GfxFinishScreens();
  GfxPresent();
  EXPECT_EQ(Shown(5, 5), AsDisplayed(0xFF302010u));
  GfxFreeImage(dot);
}

// A text painted again over the pixels it was painted over before gives the pixels it gave then,
// also in a frame that draws nothing else (the frame before showed the bare background); over
// others (itself, a new background) it is painted afresh. The reference paints each text once
// only: the colour's unused alpha byte makes each of its draws another text.
TEST_P(DdrawBoth, TextsDrawnAgainGiveThePaintedPixels) {
  WriteImage("img.bmp", 120, 30, ColumnColour);
  GfxImage* image = GfxLoadImage("img.bmp");
  FontRecord* font = FontGet("arial", 20);
  ASSERT_TRUE(image && font);
  auto run = [&](bool reference) {
    std::vector<uint32_t> pictures;
    for (uint32_t frame = 0; frame < 8; ++frame) {
      if (frame != 2 && frame != 7) GfxClear();  // frame 2 paints over the text of frame 1
      if (frame == 3) GfxDrawImage(350, 95, image, nullptr, 0);
      const uint32_t colour = 0x000080FFu | (reference ? frame << 24 : 0u);
      if (frame != 6) {
        GfxDrawText(font, "Options", 400, 100, GfxTextStyle{0, 0, 0, colour, false});
        GfxDrawText(font, "two words", 400, 200, GfxTextStyle{60, 40, 0, colour, false});
      }
      GfxPresent();
      const uint32_t* shown = GfxPresentedPixels();
      pictures.insert(pictures.end(), shown, shown + 800 * 600);
    }
    return pictures;
  };
  const std::vector<uint32_t> reference = run(true), kept = run(false);
  for (size_t frame = 0; frame < 8; ++frame) {
    EXPECT_TRUE(std::equal(reference.begin() + long(frame * 800 * 600),
                           reference.begin() + long((frame + 1) * 800 * 600),
                           kept.begin() + long(frame * 800 * 600)))
        << "frame " << frame;
  }
  // The text painted over itself is darker than once.
  EXPECT_NE(std::vector<uint32_t>(reference.begin() + 800 * 600, reference.begin() + 2 * 800 * 600),
            std::vector<uint32_t>(reference.begin() + 2 * 800 * 600, reference.begin() + 3 * 800 * 600));
  GfxFreeImage(image);
}

// Each DdrawBoth test runs once per depth, and the generator makes the name end in Bits32 or
// Bits16.
INSTANTIATE_TEST_SUITE_P(Depths, DdrawBoth, ::testing::Values(32, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Bits" + std::to_string(info.param);
                         });

// Uses the base Bits(), which returns 32. These are plain TEST_F tests with no parameter, so
// nothing in them may call GetParam.
class Ddraw : public DdrawFixture {};

TEST_F(Ddraw, DdsNeverLoads) {
  std::vector<uint32_t> texels(4, 0xFFFFFFFFu);
  ASSERT_TRUE(DdsWriteArgb("tex.dds", texels.data(), 2, 2));
  // The file was just written successfully, so the null comes from its format and not from a
  // missing file.
  EXPECT_EQ(GfxLoadImage("tex.dds"), nullptr);
  EXPECT_EQ(GfxLoadImage("missing.bmp"), nullptr);
}

TEST_F(Ddraw, TextIsDrawnInTheColumnWithTheLowBytesOfTheColour) {
  FontRecord* font = FontGet("arial", 20);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->rendererFontKind, FONT_KIND_PLATFORM_FONT);
  EXPECT_EQ(GfxTextHeight(font, ""), 20);
  const int wordWidth = GfxTextWidth(font, "word");
  EXPECT_GT(wordWidth, 0);
  EXPECT_EQ(GfxTextWidth(font, "word word"), 2 * wordWidth + GfxTextWidth(font, " "));

  // Two words in a column that holds one: two lines, each centred on x.
  GfxClear();
  GfxDrawText(font, "word word", 400, 100, GfxTextStyle{wordWidth + 8 + 4, 40, 0, 0x000000FFu, false});  // red, alpha 0
  GfxPresent();
  int top = 600, bottom = -1, left = 800, right = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (Shown(x, y) != 0xFFFFFFFFu) {
        ASSERT_EQ(Shown(x, y) & 0x00FF0000u, 0x00FF0000u) << "red text on white";
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  ASSERT_GE(bottom, 0);
  EXPECT_GT(bottom - top, 20);               // two lines
  EXPECT_LT(bottom - top, 40);
  EXPECT_LE(std::abs((left + right) / 2 - 400), 2);  // centred on x
  // The block's top: y + 40 / 2 - (2 * 20 - 20) / 2 = 110; glyphs start below the cell's top.
  EXPECT_GE(top, 110);
  EXPECT_LT(top, 110 + 10);
}

TEST_F(Ddraw, LostDisplayReopensAndSkipsTheFrame) {
  struct Case {
    uint32_t code;
    bool reopens;
  } cases[] = {
      {DDRESULT_WRONGMODE, true},
      {DDRESULT_NOEXCLUSIVEMODE, true},
      {DDRESULT_EXCLUSIVEMODEALREADYSET, true},
      {DDRESULT_FAIL, false},
  };
  WriteImage("art/autobitmaps/a.bmp", 2, 2, [](int, int) { return 0xFF123456u; });
  BitmapEntry* entry = BitmapAdd("art\\autobitmaps\\a.bmp");
  ASSERT_NE(entry, nullptr);
  for (const Case& c : cases) {
    // Read again for each case, because the count keeps growing as earlier cases reopen the
    // display.
    const int opened = DdrawOpenCount();
    // The failure is set for one check only, so the first GfxCanDraw answers 0 and does any
    // reopening itself, and the second answers 1.
    DdrawTestFailCooperativeLevel(c.code, 1);
    EXPECT_EQ(GfxCanDraw(), 0) << std::hex << c.code;
    EXPECT_EQ(DdrawOpenCount(), opened + (c.reopens ? 1 : 0)) << std::hex << c.code;
    EXPECT_EQ(GfxCanDraw(), 1);
    ASSERT_NE(entry->image, nullptr);  // images came back with the display
  }
}

TEST_F(Ddraw, NoDisplayAtAnyDepthFailsInit) {
  // SetUp has already started the renderer; it must be down for GfxInit to open the display again.
  GfxShutdown();
  DdrawTestFailOpen(true);
  EXPECT_EQ(GfxInit(), 0);
  DdrawTestFailOpen(false);
  EXPECT_EQ(GfxInit(), 1);
}

TEST_F(Ddraw, SwitchingKeepsHandlesAndRebuildsFonts) {
  WriteImage("art/autobitmaps/pic.bmp", 3, 3, [](int, int) { return 0xFF445566u; });
  std::vector<uint32_t> texels(4, 0xFF00FF00u);
  ASSERT_TRUE(DdsWriteArgb("art/autobitmaps/tex.dds", texels.data(), 2, 2));
  // The .dds entry has to be registered while Direct3D is running, as this is the renderer that
  // can load it.
  GfxSwitchRenderer(true);
  ASSERT_EQ(GfxGetRenderer(), GFX_RENDERER_D3D);
  BitmapEntry* picture = BitmapAdd("art\\autobitmaps\\pic.bmp");
  BitmapEntry* dds = BitmapAdd("art\\autobitmaps\\tex.dds");
  FontRecord* font = FontGet("arial", 20);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(dds, nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->rendererFontKind, FONT_KIND_GLYPH_TABLE);

  EXPECT_EQ(GfxSwitchRenderer(false), GFX_RENDERER_DDRAW);
  EXPECT_NE(picture->image, nullptr);
  EXPECT_EQ(dds->image, nullptr);  // registered under Direct3D: nothing here
  EXPECT_EQ(font->rendererFontKind, FONT_KIND_PLATFORM_FONT);
  GfxClear();
  // Drawing a null image is allowed and leaves the white background, so callers need not check
  // entries that have no picture under this renderer.
  GfxDrawImage(0, 0, dds->image, nullptr, kWhite);
  GfxDrawImage(10, 0, picture->image, nullptr, kWhite);
  GfxPresent();
  EXPECT_EQ(Shown(0, 0), kWhite);
  EXPECT_EQ(Shown(10, 0), 0xFF445566u);

  // The entry outlived the time without an image, so the same pointers get their picture and glyph
  // table back.
  EXPECT_EQ(GfxSwitchRenderer(true), GFX_RENDERER_D3D);
  EXPECT_NE(dds->image, nullptr);
  EXPECT_EQ(font->rendererFontKind, FONT_KIND_GLYPH_TABLE);
}

TEST_F(Ddraw, FailingDirect3DStartFallsBackHere) {
  GfxShutdown();
  GfxSetD3dInitFailure(true);
  GfxSetRenderer(GFX_RENDERER_D3D);
  EXPECT_EQ(GfxInit(), 1);
  // GfxInit reported success, so the renderer actually running can only be learned from
  // GfxGetRenderer.
  EXPECT_EQ(GfxGetRenderer(), GFX_RENDERER_DDRAW);
  EXPECT_EQ(GfxSwitchRenderer(true), GFX_RENDERER_DDRAW);  // asked for again: ends here too
  FontRecord* font = FontGet("arial", 20);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->rendererFontKind, FONT_KIND_PLATFORM_FONT);
}

}  // namespace

namespace {

// Sizes and places from layout files may be anything: nothing may crash or draw outside.
TEST_F(Ddraw, HostileFontSizesAndPlaces) {
  const int sizes[] = {0, -20, 1, 1 << 20, 0x7FFFFFFF};
  const int places[][4] = {
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
      {-0x7FFFFFFF - 1, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1},
      {400, 300, 0, 0},
      {400, 300, 5, 5},
      {-5, 595, 100, 2000},
  };
  for (int renderer : {GFX_RENDERER_DDRAW, GFX_RENDERER_D3D}) {
    GfxSwitchRenderer(renderer == GFX_RENDERER_D3D);
    for (int size : sizes) {
      FontRecord* font = FontGet("arial", size);
      ASSERT_NE(font, nullptr);
      for (const auto& p : places) {
        GfxDrawText(font, "some words to wrap\r\nand a break", p[0], p[1], GfxTextStyle{p[2], p[3], 0, 0xFF0000FFu, renderer == GFX_RENDERER_D3D});
        EXPECT_GE(GfxTextWidth(font, "wide"), 0);
      }
    }
    GfxPresent();
  }
}

}  // namespace
