// Bitmap registry: the scan's registration rules, lookups by full path and bare name, reference
// counts, images released and reloaded across renderer restarts, and language variants.
#include <gtest/gtest.h>

#include "graphics/bitmap.h"
#include "graphics/gfx.h"
#include "gfx_test_util.h"

namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    GfxSetD3dInitFailure(false);
    GfxSetRenderer(GFX_RENDERER_D3D);
    ASSERT_EQ(GfxInit(), 1);
  }
  void TearDown() override {
    BitmapSetVariant(nullptr);
    BitmapReleaseAll();
    GfxShutdown();
  }
  void Image(const std::string& path) {
    WriteBytes(path, ImageEncodeBmp24(MakePicture(2, 2, PatternColour)));
  }
  TempFolder folder_;
};

TEST_F(Registry, ScanRulesAndLookups) {
  Image("art/autobitmaps/ui/Play.BMP");
  Image("art/autobitmaps/ui/play_a.bmp");   // a companion: skipped
  Image("art/autobitmaps/ui/STOP_A.BMP");   // "_A." in capitals: registered
  Image("art/autobitmaps/noext");
  Image("art/autobitmaps/x.png");
  Image("art/autobitmaps/x.txt");
  Image("art/autobitmaps/a/x.bmp");
  Image("art/autobitmaps/b/x.bmp");
  Image("art/outside.bmp");                 // not below art\autobitmaps\ .
  WriteBytes("art/autobitmaps/broken.bmp", {'B', 'M', 0});
  CBitmapManager* manager = new CBitmapManager;

  BitmapEntry* play = BitmapFind("art\\autobitmaps\\ui\\Play.bmp");
  ASSERT_NE(play, nullptr);
  EXPECT_STREQ(play->path, "art\\autobitmaps\\ui\\Play.bmp");
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"play.bmp", true},
      {"PLAY.BMP", true},
      {"art\\autobitmaps\\ui\\play.bmp", true},
      {"ui\\play.bmp", false},
      {"art/autobitmaps/ui/Play.bmp", false},
      {"play", false},
      {"play_a.bmp", false},
      {"STOP_A.bmp", true},
      {"noext", false},
      {"x.png", false},
      {"x.txt", false},
      {"outside.bmp", false},
      {"broken.bmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BitmapFind(c.name) != nullptr, c.found) << c.name;
  // Folders are walked in name order: b's x.bmp is registered later and found first.
  ASSERT_NE(BitmapFind("x.bmp"), nullptr);
  EXPECT_STREQ(BitmapFind("x.bmp")->path, "art\\autobitmaps\\b\\x.bmp");
  EXPECT_STREQ(BitmapFind("art\\autobitmaps\\a\\x.bmp")->path, "art\\autobitmaps\\a\\x.bmp");

  delete manager;
  EXPECT_EQ(BitmapListHead(), nullptr);
  EXPECT_EQ(BitmapFind("play.bmp"), nullptr);
}

TEST_F(Registry, ReferenceCountsAndRelease) {
  Image("art/autobitmaps/one.bmp");
  Image("art/autobitmaps/two.bmp");
  BitmapEntry* one = BitmapAdd("art\\autobitmaps\\one.bmp");
  BitmapEntry* two = BitmapAdd("art\\autobitmaps\\two.bmp");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(BitmapAdd("art\\autobitmaps\\one.bmp"), one);
  EXPECT_EQ(one->referenceCount, 2);
  EXPECT_EQ(two->next, one);
  EXPECT_EQ(one->previous, two);
  BitmapRelease(one);
  EXPECT_EQ(BitmapFind("one.bmp"), one);
  BitmapRelease(one);  // the last reference: unlinked from the middle of the list
  EXPECT_EQ(BitmapFind("one.bmp"), nullptr);
  EXPECT_EQ(two->next, nullptr);
  EXPECT_EQ(BitmapAdd("art\\autobitmaps\\missing.bmp"), nullptr);
  // An entry registered twice goes after two releases of the whole list's head.
  EXPECT_EQ(BitmapAdd("art\\autobitmaps\\two.bmp"), two);
  BitmapReleaseAll();
  EXPECT_EQ(BitmapListHead(), nullptr);
}

TEST_F(Registry, ImagesFollowTheRendererLife) {
  Image("art/autobitmaps/t.bmp");
  WriteBytes("art/autobitmaps/t_a.bmp", ImageEncodeBmpGrey(2, 2, {0, 50, 100, 255}));
  BitmapScanFolder("art\\", "autobitmaps");
  BitmapEntry* entry = BitmapFind("t.bmp");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->hasAlpha, 1);
  ASSERT_NE(entry->image, nullptr);
  GfxShutdown();
  EXPECT_EQ(entry->image, nullptr);
  EXPECT_EQ(BitmapFind("t.bmp"), entry);
  ASSERT_EQ(GfxInit(), 1);
  ASSERT_NE(entry->image, nullptr);
  EXPECT_EQ(GfxImageWidth(entry->image), 2);
  // A second start without a shutdown releases the first one's images itself.
  ASSERT_EQ(GfxInit(), 1);
  ASSERT_NE(entry->image, nullptr);
}

// A variant's file is loaded behind the same handle, at once and across a renderer restart; a
// name without a variant keeps its own file, and a broken variant falls back to it.
TEST_F(Registry, LanguageVariantsLoadBehindTheSameHandles) {
  auto width = [](const BitmapEntry* entry) { return GfxImageWidth(entry->image); };
  WriteBytes("art/autobitmaps/pop.bmp", ImageEncodeBmp24(MakePicture(2, 2, PatternColour)));
  WriteBytes("art/autobitmaps/plain.bmp", ImageEncodeBmp24(MakePicture(2, 2, PatternColour)));
  WriteBytes("art/autobitmaps/bad.bmp", ImageEncodeBmp24(MakePicture(2, 2, PatternColour)));
  WriteBytes("art/de/autobitmaps/pop.bmp", ImageEncodeBmp24(MakePicture(3, 2, PatternColour)));
  WriteBytes("art/de/autobitmaps/bad.bmp", {'B', 'M', 0});
  WriteBytes("art/fr/autobitmaps/pop.bmp", ImageEncodeBmp24(MakePicture(4, 2, PatternColour)));
  BitmapSetVariant("fr");  // before the scan: loaded from the variant straight away
  BitmapScanFolder("art\\", "autobitmaps");
  BitmapEntry* pop = BitmapFind("pop.bmp");
  BitmapEntry* plain = BitmapFind("plain.bmp");
  BitmapEntry* bad = BitmapFind("bad.bmp");
  ASSERT_TRUE(pop && plain && bad);
  EXPECT_EQ(width(pop), 4);
  EXPECT_STREQ(pop->path, "art\\autobitmaps\\pop.bmp");
  BitmapSetVariant("de");
  EXPECT_EQ(BitmapFind("pop.bmp"), pop);
  EXPECT_EQ(width(pop), 3);
  EXPECT_EQ(width(plain), 2);
  ASSERT_NE(bad->image, nullptr);
  EXPECT_EQ(width(bad), 2);
  GfxShutdown();
  ASSERT_EQ(GfxInit(), 1);
  EXPECT_EQ(width(pop), 3);
  EXPECT_EQ(BitmapVariantPath("art/ui/title.jpg"), "art/ui/title.jpg");  // no such variant
  EXPECT_EQ(BitmapVariantPath("art\\autobitmaps\\pop.bmp"), "art\\de\\autobitmaps\\pop.bmp");
  for (const char* none : {"", "../fr", "de/..", static_cast<const char*>(nullptr)}) {
    BitmapSetVariant("de");
    BitmapSetVariant(none);
    EXPECT_EQ(width(pop), 2) << (none ? none : "null");
  }
}

TEST_F(Registry, EmptyOrMissingFolder) {
  BitmapScanFolder("art\\", "autobitmaps");
  EXPECT_EQ(BitmapListHead(), nullptr);
  std::filesystem::create_directories("art/autobitmaps");
  BitmapScanFolder("art\\", "autobitmaps");
  BitmapScanFolder("art\\", "..");
  EXPECT_EQ(BitmapListHead(), nullptr);
  EXPECT_EQ(BitmapFind("anything.bmp"), nullptr);
  EXPECT_EQ(BitmapFind(nullptr), nullptr);
}

}  // namespace
