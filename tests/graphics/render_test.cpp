// The facade over the Direct3D-style renderer, headless (the exact software rasterizer): pixel
// exactness, clipping, tints, companions, batching, background tiles, renderer life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "graphics/d3d8/d3d8.h"
#include "graphics/d3d8/device.h"
#include "graphics/font.h"
#include "graphics/gfx.h"
#include "graphics/renderer.h"
#include "gfx_test_util.h"

namespace {

constexpr int W = kGfxScreenWidth;

class D3dRender : public ::testing::Test {
 protected:
  void SetUp() override {
    GfxSetD3dInitFailure(false);
    GfxSetBackground("");
    GfxSetRenderer(GFX_RENDERER_D3D);
    ASSERT_EQ(GfxInit(), 1);
    ASSERT_EQ(GfxGetRenderer(), GFX_RENDERER_D3D);
  }
  void TearDown() override {
    for (GfxImage* image : images_) GfxFreeImage(image);
    GfxSetBackground("");
    GfxShutdown();
  }

  GfxImage* Load(const std::string& path, const ImagePixels& picture) {
    WriteBytes(path, ImageEncodeBmp24(picture));
    GfxImage* image = GfxLoadImage(path.c_str());
    if (image) images_.push_back(image);
    return image;
  }

  // One frame from black: the draws, then the background, end and present.
  const uint32_t* Frame(const std::function<void()>& draws) {
    GfxClear();
    GfxBeginScene();
    GfxBegin2D();
    draws();
    GfxFinishScreens();
    GfxEndScene();
    GfxPresent();
    return GfxPresentedPixels();
  }

  TempFolder folder_;
  std::vector<GfxImage*> images_;
};

uint32_t At(const uint32_t* picture, int x, int y) { return picture[size_t(y) * W + x]; }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
  }
  return true;
}

TEST_F(D3dRender, NearestSamplingCopiesPixelsOneForOne) {
  ImagePixels picture = MakePicture(37, 23, PatternColour);
  GfxImage* image = Load("p.bmp", picture);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GfxImageWidth(image), 37);
  EXPECT_EQ(GfxImageHeight(image), 23);
  EXPECT_EQ(GfxImageHasAlpha(image), 0);
  const uint32_t* shown = Frame([&] {
    GfxDrawImage(101, 50, image, nullptr, kGfxTintNone);
    GfxDrawImage(-5, -3, image, nullptr, kGfxTintNone);  // trimmed by the screen
  });
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(At(shown, 101 + x, 50 + y), picture.pixels[y * 37 + x]);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(At(shown, x, y), picture.pixels[(y + 3) * 37 + x + 5]);
  EXPECT_EQ(At(shown, 100, 50), 0xFF000000u);
  EXPECT_EQ(At(shown, 138, 50), 0xFF000000u);
  EXPECT_EQ(At(shown, 101, 73), 0xFF000000u);
}

TEST_F(D3dRender, ClipRectangleEdges) {
  ImagePixels picture = MakePicture(120, 10, PatternColour);
  GfxImage* wide = Load("wide.bmp", picture);
  ASSERT_NE(wide, nullptr);
  const GfxRect clip = {200, 100, 300, 200};
  struct Case {
    const char* what;
    int x, y;
    int firstColumn, lastColumn;  // screen columns expected drawn (last < first: none)
  };
  const Case cases[] = {
      {"right edge on the clip's left edge", 80, 150, 0, -1},
      {"overlapping by one pixel", 81, 150, 200, 200},
      {"left edge on the clip's right edge", 300, 150, 0, -1},
      {"bottom edge on the clip's top", 200, 90, 0, -1},
      {"trimmed on both sides", 190, 150, 200, 299},
  };
  for (const Case& c : cases) {
    const uint32_t* shown = Frame([&] { GfxDrawImage(c.x, c.y, wide, &clip, kGfxTintNone); });
    for (int sx = 190; sx < 310; ++sx) {
      for (int sy = 85; sy < 165; ++sy) {
        bool inImage = sx >= c.x && sx < c.x + 120 && sy >= c.y && sy < c.y + 10;
        bool expectDrawn = inImage && sx >= c.firstColumn && sx <= c.lastColumn && sy >= 100 && sy < 200;
        uint32_t expected = expectDrawn ? picture.pixels[(sy - c.y) * 120 + (sx - c.x)] : 0xFF000000u;
        ASSERT_EQ(At(shown, sx, sy), expected) << c.what << " at " << sx << "," << sy;
      }
    }
  }
}

TEST_F(D3dRender, TintsAndCompanionAlphaBlend) {
  ImagePixels colour = MakePicture(4, 4, [](int, int) { return 0xFF4080C0u; });
  GfxImage* solid = Load("solid.bmp", colour);
  GfxImage* white = Load("white.bmp", MakePicture(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
  // A companion of value 127 beside an image makes it half transparent.
  WriteBytes("half_a.bmp", ImageEncodeBmpGrey(4, 4, std::vector<uint8_t>(16, 127)));
  GfxImage* half = Load("half.bmp", MakePicture(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
  ASSERT_TRUE(solid && white && half);
  EXPECT_EQ(GfxImageHasAlpha(half), 1);
  const uint32_t* shown = Frame([&] {
    GfxDrawImage(0, 0, solid, nullptr, 0xD0FFFFFFu);   // opacity 0xD0 over black
    GfxDrawImage(10, 0, white, nullptr, kGfxTintNone);
    GfxDrawImage(10, 0, solid, nullptr, 0xFF000000u);  // black, opaque
    GfxDrawImage(20, 0, half, nullptr, kGfxTintNone);  // alpha 127 over black
    GfxDrawImage(30, 0, white, nullptr, kGfxTintNone);
    GfxDrawImage(30, 0, half, nullptr, 0xFF000000u);   // black at alpha 127 over white
  });
  EXPECT_TRUE(Near(At(shown, 1, 1), 0xFF000000u | (0x40 * 0xD0 / 255) << 16 | (0x80 * 0xD0 / 255) << 8 | (0xC0 * 0xD0 / 255), 1))
      << std::hex << At(shown, 1, 1);
  EXPECT_EQ(At(shown, 11, 1), 0xFF000000u);
  EXPECT_TRUE(Near(At(shown, 21, 1), 0xFF7F7F7Fu, 1)) << std::hex << At(shown, 21, 1);
  EXPECT_TRUE(Near(At(shown, 31, 1), 0xFF808080u, 1)) << std::hex << At(shown, 31, 1);
}

TEST_F(D3dRender, OneDrawPerRunOfOneTexture) {
  // Images larger than 256 pixels have a texture of their own; smaller ones share a page.
  GfxImage* a = Load("a.bmp", MakePicture(300, 8, PatternColour));
  GfxImage* b = Load("b.bmp", MakePicture(300, 8, PatternColour));
  GfxImage* small1 = Load("s1.bmp", MakePicture(8, 8, PatternColour));
  GfxImage* small2 = Load("s2.bmp", MakePicture(48, 48, PatternColour));
  struct Case {
    const char* what;
    std::vector<GfxImage*> order;
    int drawCalls;
  };
  const std::vector<Case> cases = {
      {"A A", {a, a}, 1},
      {"A B A", {a, b, a}, 3},
      {"A A B B", {a, a, b, b}, 2},
      {"small images of one page", {small1, small2, small1}, 1},
      {"A small A", {a, small1, a}, 3},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    Frame([&] {
      int x = 0;
      for (GfxImage* image : c.order) GfxDrawImage(x += 10, 0, image, nullptr, kGfxTintNone);
    });
    EXPECT_EQ(D3dLastFrameCounts().drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(D3dLastFrameCounts().quads, int(c.order.size())) << c.what;
  }
  // A long run outgrows the 5000-entry buffers and is split, every quad still drawn.
  const uint32_t* shown = Frame([&] {
    for (int i = 0; i < 3000; ++i) GfxDrawImage(i % 790, (i / 790) * 9, small1, nullptr, kGfxTintNone);
  });
  EXPECT_EQ(D3dLastFrameCounts().quads, 3000);
  // 18000 indices need at least four batches of 5000; each buffer restarts on its own.
  EXPECT_GE(D3dLastFrameCounts().drawCalls, 4);
  EXPECT_EQ(At(shown, 2999 % 790 + 7, 27 + 7), PatternColour(7, 7));
}

TEST_F(D3dRender, BackgroundTilesAndScale) {
  ImagePixels exact = MakePicture(800, 600, PatternColour);
  WriteBytes("bg.bmp", ImageEncodeBmp24(exact));
  GfxSetBackground("bg.bmp");
  EXPECT_EQ(D3dBackgroundTileCount(), 35);
  const uint32_t* shown = Frame([] {});
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; x += 3) ASSERT_EQ(At(shown, x, y), exact.pixels[y * 800 + x]) << x << "," << y;
  EXPECT_EQ(D3dLastFrameCounts().quads, 35);
  EXPECT_EQ(D3dLastFrameCounts().drawCalls, 1);  // every tile comes from the picture's texture

  // 1024 x 768, scaled by 800 / 1024 with bilinear filtering: a flat picture stays flat.
  WriteBytes("big.bmp", ImageEncodeBmp24(MakePicture(1024, 768, [](int, int) { return 0xFF336699u; })));
  GfxSetBackground("big.bmp");
  EXPECT_EQ(D3dBackgroundTileCount(), 48);
  shown = Frame([] {});
  EXPECT_EQ(At(shown, 0, 0), 0xFF336699u);
  EXPECT_EQ(At(shown, 799, 599), 0xFF336699u);
  EXPECT_EQ(At(shown, 400, 300), 0xFF336699u);

  // The picture survives a renderer restart; an empty name removes it.
  ASSERT_EQ(GfxInit(), 1);
  EXPECT_EQ(D3dBackgroundTileCount(), 48);
  GfxSetBackground("");
  EXPECT_EQ(D3dBackgroundTileCount(), 0);
  shown = Frame([] {});
  EXPECT_EQ(At(shown, 400, 300), 0xFF000000u);
}

TEST_F(D3dRender, ImagesTooLargeOrUnreadable) {
  GfxImage* huge = Load("huge.bmp", MakePicture(5000, 1, PatternColour));
  ASSERT_NE(huge, nullptr);  // reports its size, draws nothing
  EXPECT_EQ(GfxImageWidth(huge), 5000);
  const uint32_t* shown = Frame([&] { GfxDrawImage(0, 0, huge, nullptr, kGfxTintNone); });
  EXPECT_EQ(At(shown, 0, 0), 0xFF000000u);
  WriteBytes("bad.bmp", {'B', 'M', 1, 2, 3});
  WriteBytes("bad.jpg", std::vector<uint8_t>(300, 0x55));
  EXPECT_EQ(GfxLoadImage("bad.bmp"), nullptr);
  EXPECT_EQ(GfxLoadImage("bad.jpg"), nullptr);
  EXPECT_EQ(GfxLoadImage("missing.dds"), nullptr);
  Frame([&] { GfxDrawImage(0, 0, nullptr, nullptr, kGfxTintNone); });
}

TEST_F(D3dRender, SwitchingToTheActiveRendererDoesNothing) {
  GfxImage* image = Load("s.bmp", MakePicture(2, 2, PatternColour));
  GfxTakeRepaint();
  EXPECT_EQ(GfxSwitchRenderer(true), GFX_RENDERER_D3D);
  EXPECT_FALSE(GfxTakeRepaint());
  const uint32_t* shown = Frame([&] { GfxDrawImage(0, 0, image, nullptr, kGfxTintNone); });
  EXPECT_EQ(At(shown, 1, 1), PatternColour(1, 1));
}

TEST_F(D3dRender, TextIsOneGlyphRunPerLineTintedByItsColour) {
  FontRecord* font = FontGet("arial", 20);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(FontGlyphTable(font), nullptr);
  EXPECT_EQ(GfxTextHeight(font, ""), 20);
  EXPECT_EQ(GfxTextWidth(font, "0123456789"), FontTextWidth(font, "0123456789"));
  auto lit = [](const uint32_t* shown) {
    int count = 0;
    for (int y = 100; y < 130; ++y)
      for (int x = 100; x < 400; ++x) count += At(shown, x, y) != 0xFF000000u;
    return count;
  };
  // Text colours keep red in the lowest byte: 0x000000FF is red, and alpha 0 shows nothing.
  const uint32_t* shown = Frame([&] {
    GfxDrawText(font, "0123456789", 100, 100, GfxTextStyle{0, 0, 0xFFFFFFFFu, 0x00FFFFFFu, false});
  });
  EXPECT_EQ(lit(shown), 0);
  EXPECT_EQ(D3dLastFrameCounts().quads, 10);
  EXPECT_EQ(D3dLastFrameCounts().drawCalls, 1);
  shown = Frame([&] { GfxDrawText(font, "0123456789", 100, 100, GfxTextStyle{0, 0, 0, 0xFF0000FFu, false}); });
  EXPECT_GT(lit(shown), 20);
  for (int y = 100; y < 130; ++y)
    for (int x = 100; x < 400; ++x) ASSERT_EQ(At(shown, x, y) & 0x0000FFFFu, 0u) << x << "," << y;
  // One line longer than the batch buffers hold is drawn in pieces, every glyph included.
  std::string longLine(900, 'x');
  Frame([&] { GfxDrawText(font, longLine.c_str(), 0, 300, GfxTextStyle{0, 0, 0, 0xFFFFFFFFu, false}); });
  EXPECT_EQ(D3dLastFrameCounts().quads, 900);
  FontFreeAll();
}

TEST_F(D3dRender, DdsImagesCarryTheirOwnAlpha) {
  std::vector<uint8_t> dds(128 + 4 * 4, 0);
  const uint32_t header[] = {0x20534444, 124, 0x1007, 2, 2, 0, 0, 0};
  std::memcpy(dds.data(), header, sizeof header);
  const uint32_t format[] = {32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000u};
  std::memcpy(dds.data() + 76, format, sizeof format);
  const uint32_t texels[] = {0xFF00FF00u, 0x00FFFFFFu, 0x80FF0000u, 0xFF0000FFu};
  std::memcpy(dds.data() + 128, texels, sizeof texels);
  WriteBytes("d.dds", dds);
  GfxImage* image = GfxLoadImage("d.dds");
  ASSERT_NE(image, nullptr);
  images_.push_back(image);
  EXPECT_EQ(GfxImageHasAlpha(image), 1);
  const uint32_t* shown = Frame([&] { GfxDrawImage(10, 10, image, nullptr, kGfxTintNone); });
  EXPECT_EQ(At(shown, 10, 10), 0xFF00FF00u);
  EXPECT_EQ(At(shown, 11, 10), 0xFF000000u);
  EXPECT_TRUE(Near(At(shown, 10, 11), 0xFF800000u, 1));
}

// Two runs' pictures, 800 x 600 each, one after the other: the same frame by frame.
void ExpectSameFrames(const std::vector<uint32_t>& whole, const std::vector<uint32_t>& partial) {
  ASSERT_EQ(whole.size(), partial.size());
  const size_t frameSize = 800 * 600;
  for (size_t frame = 0; frame * frameSize < whole.size(); ++frame) {
    EXPECT_TRUE(std::equal(whole.begin() + long(frame * frameSize),
                           whole.begin() + long((frame + 1) * frameSize),
                           partial.begin() + long(frame * frameSize)))
        << "frame " << frame;
  }
}

// Scenes drawn only where they can differ from the last picture give the picture of scenes drawn
// whole, frame after frame: see-through images moving over a picture that is never cleared,
// tints that change, an image loaded in the middle of a scene, a clear between scenes.
TEST_F(D3dRender, PartialScenesGiveTheWholePicture) {
  WriteBytes("bg.jpg", ImageEncodeJpeg(MakePicture(800, 600, [](int x, int y) {
               return (x / 64 + y / 64) % 2 ? 0xFF204060u : 0xFF604020u;
             }), 90));
  WriteBytes("bg_a.jpg", ImageEncodeJpegGrey(800, 600, std::vector<uint8_t>(800 * 600, 40), 90));
  WriteBytes("h_a.bmp", ImageEncodeBmpGrey(30, 20, std::vector<uint8_t>(600, 100)));
  GfxImage* half = Load("h.bmp", MakePicture(30, 20, [](int, int) { return 0xFFFFC080u; }));
  GfxImage* pattern = Load("p.bmp", MakePicture(48, 48, PatternColour));
  ASSERT_TRUE(half && pattern);
  GfxSetBackground("bg.jpg");
  auto run = [&](bool whole, std::vector<uint32_t>* pictures) {
    DevSetDrawWhole(whole);
    GfxClear();
    for (int frame = 0; frame < 24; ++frame) {
      if (frame == 16) GfxClear();
      GfxBeginScene();
      GfxBegin2D();
      GfxDrawImage(50 + (frame % 7) * 3, 60, half, nullptr, 0x80FFFFFFu);
      if (frame < 10 || frame > 13) GfxDrawImage(300, 200 + frame / 5, pattern, nullptr, kGfxTintNone);
      GfxDrawImage(400, 300, pattern, nullptr, frame % 4 ? 0xFFFFFFFFu : 0xC0FF8080u);
      if (frame == 8) {
        // A new image goes onto the page the drawn ones share, in the middle of the scene.
        GfxImage* late = Load("late" + std::to_string(whole) + ".bmp", MakePicture(8, 8, PatternColour));
        GfxDrawImage(500, 100, late, nullptr, kGfxTintNone);
      }
      GfxFinishScreens();
      GfxEndScene();
      GfxPresent();
      const uint32_t* shown = GfxPresentedPixels();
      pictures->insert(pictures->end(), shown, shown + 800 * 600);
    }
    DevSetDrawWhole(false);
  };
  std::vector<uint32_t> whole, partial;
  run(true, &whole);
  run(false, &partial);
  ExpectSameFrames(whole, partial);
}

// Over a picture that is cleared in every scene, so that it settles, only the parts that move
// are drawn: a narrow sprite over a wide one (parts of different widths one above the other),
// then a few scattered sprites, then more of them than the drawn parts are kept apart.
TEST_F(D3dRender, PartialScenesOfScatteredChangesGiveTheWholePicture) {
  WriteBytes("h_a.bmp", ImageEncodeBmpGrey(30, 20, std::vector<uint8_t>(600, 100)));
  GfxImage* half = Load("h.bmp", MakePicture(30, 20, [](int, int) { return 0xFFFFC080u; }));
  GfxImage* pattern = Load("p.bmp", MakePicture(48, 48, PatternColour));
  ASSERT_TRUE(half && pattern);
  auto run = [&](bool whole) {
    std::vector<uint32_t> pictures;
    DevSetDrawWhole(whole);
    for (int frame = 0; frame < 18; ++frame) {
      GfxBeginScene();
      GfxBegin2D();
      GfxClear();
      GfxDrawImage(100, 100, pattern, nullptr, kGfxTintNone);
      if (frame >= 2) {
        GfxDrawImage(600 + frame % 2, 400, half, nullptr, kGfxTintNone);
        GfxDrawImage(600 + frame % 2, 420, pattern, nullptr, kGfxTintNone);
      }
      const int sprites = frame < 6 ? 0 : frame < 12 ? 6 : 90;
      for (int k = 0; k < sprites; ++k) {
        GfxDrawImage((k * 97 + frame * (k % 3)) % 770, (k * 53) % 580, half, nullptr, kGfxTintNone);
      }
      GfxEndScene();
      GfxPresent();
      const uint32_t* shown = GfxPresentedPixels();
      pictures.insert(pictures.end(), shown, shown + 800 * 600);
    }
    DevSetDrawWhole(false);
    return pictures;
  };
  const std::vector<uint32_t> whole = run(true), partial = run(false);
  ExpectSameFrames(whole, partial);
}

// Triangles that are no axis-aligned quad: a diamond of two triangles sharing a diagonal edge,
// half transparent, covers every pixel once (the shared edge belongs to one of them only).
TEST(SoftwareDevice, SharedEdgesAreDrawnOnce) {
  ASSERT_TRUE(DevCreate());
  DevVertexBuffer* vertices = DevCreateVertexBuffer(4);
  DevIndexBuffer* indices = DevCreateIndexBuffer(6);
  DevVertex* v = DevLockVertices(vertices, 0, 4);
  const uint32_t grey = 0x80FFFFFFu;
  v[0] = {100, 50, 0, 1, grey, 0, 0};
  v[1] = {150, 100, 0, 1, grey, 0, 0};
  v[2] = {100, 150, 0, 1, grey, 0, 0};
  v[3] = {50, 100, 0, 1, grey, 0, 0};
  uint16_t* i = DevLockIndices(indices, 0, 6);
  const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(i, order, sizeof order);
  DevClear(0);
  DevBeginScene();
  DevSetTexture(nullptr);
  DevDrawIndexed(vertices, indices, 0, 4, 0, 2);
  DevEndScene();
  DevPresent();
  const uint32_t* shown = DevPresentedPixels();
  int covered = 0;
  for (int y = 40; y < 160; ++y)
    for (int x = 40; x < 160; ++x) {
      uint32_t p = At(shown, x, y);
      ASSERT_TRUE(p == 0xFF000000u || p == 0xFF808080u) << x << "," << y << " " << std::hex << p;
      covered += p != 0xFF000000u;
    }
  EXPECT_NEAR(covered, 5000, 120);  // the diamond's area
  EXPECT_EQ(At(shown, 100, 100), 0xFF808080u);
  EXPECT_EQ(DevLastSceneStats().drawCalls, 1);
  DevReleaseVertexBuffer(vertices);
  DevReleaseIndexBuffer(indices);
  DevDestroy();
}

// Texels of alpha 0 leave the picture as it was under every tint, and once the texture is
// written again its new texels show: the left half of a 64 x 64 texture is transparent (with a
// colour), the right half half-opaque, then all of it opaque.
TEST(SoftwareDevice, TransparentTexelsAndRewrittenTextures) {
  ASSERT_TRUE(DevCreate());
  DevTexture* texture = DevCreateTexture(64, 64);
  ASSERT_NE(texture, nullptr);
  auto fill = [&](uint32_t left, uint32_t right) {
    int pitch = 0;
    uint32_t* texels = DevLockTexture(texture, &pitch);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texels[y * pitch + x] = x < 32 ? left : right;
    DevUnlockTexture(texture);
  };
  // Two quads, one for each half of the texture.
  DevVertexBuffer* vertices = DevCreateVertexBuffer(8);
  DevIndexBuffer* indices = DevCreateIndexBuffer(12);
  const uint16_t order[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  std::memcpy(DevLockIndices(indices, 0, 12), order, sizeof order);
  auto draw = [&](uint32_t tint) {
    DevVertex* v = DevLockVertices(vertices, 0, 8);
    for (int half = 0; half < 2; ++half) {
      const float x = 100.0f + 32 * half, u = 0.5f * half;
      v[4 * half + 0] = {x, 100, 0, 1, tint, u, 0};
      v[4 * half + 1] = {x + 32, 100, 0, 1, tint, u + 0.5f, 0};
      v[4 * half + 2] = {x + 32, 164, 0, 1, tint, u + 0.5f, 1};
      v[4 * half + 3] = {x, 164, 0, 1, tint, u, 1};
    }
    DevBeginScene();
    DevClear(0x00204060u);
    DevSetTexture(texture);
    DevDrawIndexed(vertices, indices, 0, 8, 0, 4);
    DevEndScene();
    DevPresent();
    return DevPresentedPixels();
  };
  fill(0x00FF0000u, 0x8000FF00u);
  for (uint32_t tint : {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF8080FFu}) {
    const uint32_t* shown = draw(tint);
    EXPECT_EQ(At(shown, 110, 120), 0xFF204060u) << std::hex << tint;
    EXPECT_NE(At(shown, 150, 120), 0xFF204060u) << std::hex << tint;
  }
  fill(0xFFFF0000u, 0xFF00FF00u);
  const uint32_t* shown = draw(0xFFFFFFFFu);
  EXPECT_EQ(At(shown, 110, 120), 0xFFFF0000u);
  EXPECT_EQ(At(shown, 150, 120), 0xFF00FF00u);
  DevReleaseTexture(texture);
  DevReleaseVertexBuffer(vertices);
  DevReleaseIndexBuffer(indices);
  DevDestroy();
}

// A draw given what the same draw was given in the last scene is drawn the same, and any change
// shows: other indices, a draw more on the way, rewritten texels, another tint.
TEST(SoftwareDevice, RepeatedDrawsFollowWhatTheyAreGiven) {
  ASSERT_TRUE(DevCreate());
  DevTexture* texture = DevCreateTexture(8, 8);
  ASSERT_NE(texture, nullptr);
  auto fill = [&](uint32_t colour) {
    int pitch = 0;
    uint32_t* texels = DevLockTexture(texture, &pitch);
    for (int i = 0; i < 8 * pitch; ++i) texels[i] = colour;
    DevUnlockTexture(texture);
  };
  // Quads at (10, 10) and (50, 10), 20 pixels wide, and a grey one without texture at (100, 100).
  DevVertexBuffer* vertices = DevCreateVertexBuffer(12);
  DevIndexBuffer* indices = DevCreateIndexBuffer(18);
  auto place = [&](uint32_t tint) {
    DevVertex* v = DevLockVertices(vertices, 0, 12);
    const float lefts[3] = {10, 50, 100}, tops[3] = {10, 10, 100};
    for (int q = 0; q < 3; ++q) {
      const uint32_t colour = q == 2 ? 0xFF808080u : tint;
      v[4 * q + 0] = {lefts[q], tops[q], 0, 1, colour, 0, 0};
      v[4 * q + 1] = {lefts[q] + 20, tops[q], 0, 1, colour, 1, 0};
      v[4 * q + 2] = {lefts[q] + 20, tops[q] + 20, 0, 1, colour, 1, 1};
      v[4 * q + 3] = {lefts[q], tops[q] + 20, 0, 1, colour, 0, 1};
    }
  };
  uint16_t* index = DevLockIndices(indices, 0, 18);
  for (uint16_t q = 0; q < 3; ++q) {
    const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) index[6 * q + i] = uint16_t(4 * q + order[i]);
  }
  // Draws quad 0 or 1 with the texture, after the grey quad when asked.
  auto frame = [&](int quad, bool grey) {
    DevBeginScene();
    DevClear(0x00000000u);
    if (grey) {
      DevSetTexture(nullptr);
      DevDrawIndexed(vertices, indices, 0, 12, 12, 2);
    }
    DevSetTexture(texture);
    DevDrawIndexed(vertices, indices, 0, 12, 6 * quad, 2);
    DevEndScene();
    DevPresent();
    return DevPresentedPixels();
  };
  fill(0xFFFF0000u);
  place(0xFFFFFFFFu);
  struct Step {
    const char* what;
    int quad;
    bool grey;
    uint32_t texels, tint;  // 0: unchanged
    uint32_t first, second, greyPixel;  // expected at (20, 20), (60, 20), (110, 110)
  } steps[] = {
      {"first", 0, false, 0, 0, 0xFFFF0000u, 0xFF000000u, 0xFF000000u},
      {"again", 0, false, 0, 0, 0xFFFF0000u, 0xFF000000u, 0xFF000000u},
      {"other indices", 1, false, 0, 0, 0xFF000000u, 0xFFFF0000u, 0xFF000000u},
      {"a draw more before it", 1, true, 0, 0, 0xFF000000u, 0xFFFF0000u, 0xFF808080u},
      {"rewritten texels", 1, true, 0xFF00FF00u, 0, 0xFF000000u, 0xFF00FF00u, 0xFF808080u},
      {"another tint", 1, true, 0, 0xFF8080FFu, 0xFF000000u, 0xFF008000u, 0xFF808080u},
      {"the draw before gone", 1, false, 0, 0, 0xFF000000u, 0xFF008000u, 0xFF000000u},
  };
  for (const Step& step : steps) {
    if (step.texels) fill(step.texels);
    if (step.tint) place(step.tint);
    const uint32_t* shown = frame(step.quad, step.grey);
    EXPECT_EQ(At(shown, 20, 20), step.first) << step.what;
    EXPECT_EQ(At(shown, 60, 20), step.second) << step.what;
    EXPECT_EQ(At(shown, 110, 110), step.greyPixel) << step.what;
  }
  DevReleaseTexture(texture);
  DevReleaseVertexBuffer(vertices);
  DevReleaseIndexBuffer(indices);
  DevDestroy();
}

TEST(GfxFallback, FailingDirect3dStartFallsBack) {
  GfxSetD3dInitFailure(true);
  GfxSetRenderer(GFX_RENDERER_D3D);
  int result = GfxInit();
  EXPECT_EQ(GfxGetRenderer(), GFX_RENDERER_DDRAW);
  EXPECT_EQ(result, 1);
  // A switch back to Direct3D cannot succeed either and ends in DirectDraw again.
  EXPECT_EQ(GfxSwitchRenderer(true), GFX_RENDERER_DDRAW);
  EXPECT_TRUE(GfxTakeRepaint());
  GfxShutdown();
  GfxSetD3dInitFailure(false);
}

}  // namespace
