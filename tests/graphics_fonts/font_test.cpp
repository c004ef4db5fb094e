// Fonts: the registry, GDI-style sizing on FreeType, glyph sheets with their cache file, and the
// Direct3D-style text layout.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics/dds_write.h"
#include "graphics/font.h"
#include "graphics/font_freetype.h"
#include "graphics/font_sheet_internal.h"
#include "graphics/gfx.h"
#include "tests/support/font_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh game folder (the working directory) with a fonts/ folder; the tests
// that need a .ttf copy in the face fontconfig picks.
class FontFolder : public FontFolderTest {
 protected:
  FontFolder() : FontFolderTest("vexel_fonts") {}
};

TEST_F(FontFolder, RegistrySharesOneRecordPerFaceIgnoringCaseAndSize) {
  FontRecord* first = FontGet("arial", 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(FontGet("Arial", 20), first);
  EXPECT_EQ(FontGet("ARIAL", 20), first);
  FontRecord* bigger = FontGet("arial", 22);
  EXPECT_NE(bigger, first);
  EXPECT_EQ(FontFirst(), bigger);  // newest first
  EXPECT_EQ(bigger->next, first);
  EXPECT_STREQ(first->faceName, "arial");  // case kept as first requested
  FontFreeAll();
  EXPECT_EQ(FontFirst(), nullptr);
}

TEST_F(FontFolder, GdiHeightIsTheWholeCell) {
  // "arial" reaches a metric-compatible sans through fontconfig; the height is the cell.
  for (int height : {8, 13, 20, 37}) {
    PlatformFont* font = CreateGdiFont("arial", height, kFontForDirectDraw);
    ASSERT_NE(font, nullptr) << height;
    EXPECT_EQ(PlatformFontHeight(font), height);
    EXPECT_GT(PlatformFontAscent(font), height / 2);
    EXPECT_LT(PlatformFontAscent(font), height);
    int width = 0, cell = 0;
    PlatformFontExtent(font, "Hello", 5, &width, &cell);
    EXPECT_EQ(cell, height);
    int sum = 0;
    for (char c : std::string("Hello")) sum += PlatformFontAdvance(font, static_cast<unsigned char>(c));
    EXPECT_EQ(width, sum);  // unkerned: the extent is the sum of the advances
    for (unsigned char control : {0x01, 0x09, 0x0A, 0x81})  // no glyph, no width
      EXPECT_EQ(PlatformFontAdvance(font, control), 0) << int(control);
    EXPECT_GT(PlatformFontAdvance(font, 0xE9), 0);  // Latin-1 letters have glyphs
    PlatformFontDelete(font);
  }
}

TEST_F(FontFolder, WidthsDoNotDependOnTheEnvironment) {
  PlatformFont* before = CreateGdiFont("arial", 20, kFontForGlyphSheet);
  ASSERT_NE(before, nullptr);
  int widthBefore = 0;
  PlatformFontExtent(before, "The quick brown fox", 19, &widthBefore, nullptr);
  PlatformFontDelete(before);
  setenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=35", 1);
  PlatformFont* after = CreateGdiFont("arial", 20, kFontForGlyphSheet);
  unsetenv("FREETYPE_PROPERTIES");
  ASSERT_NE(after, nullptr);
  int widthAfter = 0;
  PlatformFontExtent(after, "The quick brown fox", 19, &widthAfter, nullptr);
  PlatformFontDelete(after);
  EXPECT_EQ(widthBefore, widthAfter);
}

TEST_F(FontFolder, TtfNamesOpenGameFolderFilesOnly) {
  std::string system = SystemFontFile("sans-serif");
  ASSERT_FALSE(system.empty());
  fs::copy_file(system, "myface.ttf");
  std::ofstream("notafont.ttf") << "this is no font at all";
  fs::create_directories("sub");
  fs::copy_file(system, "sub/inner.ttf");
  struct Case {
    const char* name;
    bool opens;
  } cases[] = {
      {"myface.ttf", true},
      {"MyFace.TTF", true},          // the lower-case file name is tried too
      {"sub\\inner.ttf", true},      // the program's backslashes
      {"missing.ttf", false},
      {"notafont.ttf", false},
      {"../myface.ttf", false},      // outside the game folder
      {(system).c_str(), false},     // absolute path
  };
  for (const Case& c : cases) {
    PlatformFont* font = CreateGdiFont(c.name, 20, kFontForDirectDraw);
    EXPECT_EQ(font != nullptr, c.opens) << c.name;
    PlatformFontDelete(font);
  }
}

TEST_F(FontFolder, SheetStartsAt128AndDoubles) {
  GlyphTable table;
  std::vector<uint32_t> texels;
  ASSERT_TRUE(PaintGlyphSheet("arial", 10, 4096, &table, &texels));
  EXPECT_EQ(table.sheetWidth, 128u);  // fits: keeps the first size
  EXPECT_EQ(table.sheetHeight, 128u);
  EXPECT_EQ(texels.size(), 128u * 128u);

  ASSERT_TRUE(PaintGlyphSheet("arial", 20, 4096, &table, &texels));
  EXPECT_EQ(table.sheetWidth, 256u);
  EXPECT_EQ(table.sheetHeight, 256u);
  EXPECT_FLOAT_EQ(table.scale, 1.0f);
  EXPECT_EQ(table.cellHeight, 20);
  // The smaller sheet really was too small.
  GlyphTable half = table;
  half.sheetWidth = half.sheetHeight = 128;
  PlatformFont* font = CreateGdiFont("arial", 20, kFontForGlyphSheet);
  EXPECT_FALSE(PaintAlphabet(font, &half, nullptr));
  PlatformFontDelete(font);

  // Spacing ceil(20 * 0.05) = 1; the first glyph (the space) sits at x = spacing, y = 0, its
  // corner includes the spacing strip and the half texel.
  EXPECT_EQ(table.spacing, 1u);
  EXPECT_FLOAT_EQ(table.corners[0][0], 0.5f / 256.0f);
  EXPECT_FLOAT_EQ(table.corners[0][1], 0.5f / 256.0f);
  EXPECT_GT(table.widths['W' - kGlyphFirst], table.widths['i' - kGlyphFirst]);
  EXPECT_EQ(table.widths[200 - kGlyphFirst], 0u);  // outside the alphabet

  // Texels: white everywhere, alpha is the painted intensity.
  bool painted = false;
  for (uint32_t texel : texels) {
    ASSERT_EQ(texel & 0xFFFFFFu, 0xFFFFFFu);
    if (texel >> 24) painted = true;
  }
  EXPECT_TRUE(painted);
}

TEST_F(FontFolder, SheetWiderThanTheLargestTextureIsBuiltSmaller) {
  GlyphTable table;
  std::vector<uint32_t> texels;
  ASSERT_TRUE(PaintGlyphSheet("arial", 40, 128, &table, &texels));
  EXPECT_EQ(table.sheetWidth, 128u);
  EXPECT_LT(table.scale, 1.0f);
  EXPECT_LT(table.cellHeight, 40);
  EXPECT_EQ(texels.size(), 128u * 128u);
}

TEST_F(FontFolder, MissingOrBrokenTtfFallsBackToTheDefaultFont) {
  std::ofstream("broken.ttf") << "garbage";
  for (const char* name : {"missing.ttf", "broken.ttf"}) {
    GlyphTable table;
    std::vector<uint32_t> texels;
    ASSERT_TRUE(PaintGlyphSheet(name, 20, 4096, &table, &texels)) << name;
    EXPECT_GT(table.widths['A' - kGlyphFirst], 0u) << name;
  }
}

// A glyph's cell on the sheet (its spacing strip, its width, the cell height) holds that glyph's
// ink and nothing else: ink that reaches past a neighbour's advance (the hook of "f", the arms of
// "Y") must not show at the edge of the next glyph's quad.
TEST_F(FontFolder, SheetCellsHoldOnlyTheirOwnGlyph) {
  std::string bold = SystemFontFile("DejaVu Sans:style=Bold");
  ASSERT_FALSE(bold.empty());
  fs::copy_file(bold, "title.ttf");
  FontSetExtendedAlphabet(true);
  struct Coverage {
    std::vector<uint8_t> alpha;
    int width;
  };
  for (const char* face : {"arial", "title.ttf"}) {
    for (int size : {12, 22, 36, 48}) {
      GlyphTable table;
      std::vector<uint32_t> texels;
      ASSERT_TRUE(PaintGlyphSheet(face, size, 4096, &table, &texels)) << face << size;
      const int width = static_cast<int>(table.sheetWidth);
      const int height = static_cast<int>(table.sheetHeight);
      PlatformFont* font = CreateGdiFont(face, size, kFontForGlyphSheet);
      ASSERT_NE(font, nullptr);
      for (int code = kAlphabetFirst; code <= kAlphabetHighLast; ++code) {
        const int advance = static_cast<int>(table.widths[code - kGlyphFirst]);
        if (advance == 0) continue;
        const int left = static_cast<int>(table.corners[code - kGlyphFirst][0] * width);
        const int top = static_cast<int>(table.corners[code - kGlyphFirst][1] * height);
        const int right = left + static_cast<int>(table.spacing) + advance;
        // The glyph alone on an empty sheet, where it sits on the real one.
        Coverage alone{std::vector<uint8_t>(texels.size(), 0), width};
        const char character = static_cast<char>(code);
        PlatformFontPaint(font, &character, 1, left + static_cast<int>(table.spacing), top, 0, 0,
                          width, height,
                          [](void* target, int x, int y, uint8_t value) {
                            Coverage* c = static_cast<Coverage*>(target);
                            c->alpha[static_cast<size_t>(y) * c->width + x] = value;
                          },
                          &alone);
        int stray = 0;
        for (int y = top; y < top + table.cellHeight && y < height; ++y)
          for (int x = left; x < right; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if ((texels[at] >> 24) != alone.alpha[at]) ++stray;
          }
        EXPECT_EQ(stray, 0) << face << " " << size << " code " << code;
      }
      PlatformFontDelete(font);
    }
  }
  FontSetExtendedAlphabet(false);
}

// The cache file through the whole Direct3D-style font load.
TEST_F(FontFolder, CacheIsWrittenOnceAndPreferredAfterwards) {
  FontRecord record{};
  BuildArialSheet(&record, 20);
  const GlyphTable* table = FontGlyphTable(&record);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->fromCache);
  ASSERT_TRUE(fs::exists("fonts/arial_20.dds"));
  const auto written = fs::file_size("fonts/arial_20.dds");
  EXPECT_EQ(written, 128u + 256u * 256u * 4u);
  ReleaseGlyphSheet(&record);
  EXPECT_EQ(record.rendererFont, nullptr);

  // Next run: the file's picture is used. Mark it so that we can tell.
  std::vector<uint32_t> marked(256 * 256, 0x12FFFFFFu);
  ASSERT_TRUE(DdsWriteArgb("fonts/arial_20.dds", marked.data(), 256, 256));
  BuildGlyphSheet(&record);
  table = FontGlyphTable(&record);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->fromCache);
  ReleaseGlyphSheet(&record);
}

TEST_F(FontFolder, UnusableCacheKeepsThePaintedSheet) {
  std::vector<uint32_t> small(64 * 64, 0xFFFFFFFFu);
  std::vector<uint8_t> truncated = DdsEncodeArgb(small.data(), 64, 64);
  truncated.resize(200);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"foreign size", DdsEncodeArgb(small.data(), 64, 64)},
      {"truncated", truncated},
      {"garbage", std::vector<uint8_t>(300, 0xAB)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out("fonts/arial_20.dds", std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    }
    FontRecord record{};
    BuildArialSheet(&record, 20);
    const GlyphTable* table = FontGlyphTable(&record);
    ASSERT_NE(table, nullptr) << c.what;
    EXPECT_FALSE(table->fromCache) << c.what;
    EXPECT_EQ(table->sheetWidth, 256u) << c.what;
    ReleaseGlyphSheet(&record);
    // ... and the cache is written anew, usable next time.
    EXPECT_EQ(fs::file_size("fonts/arial_20.dds"), 128u + 256u * 256u * 4u) << c.what;
  }
}

TEST_F(FontFolder, NoFontsFolderWritesNoCache) {
  fs::remove_all("fonts");
  FontRecord record{};
  BuildArialSheet(&record, 12);
  EXPECT_NE(FontGlyphTable(&record), nullptr);
  EXPECT_FALSE(fs::exists("fonts"));
  ReleaseGlyphSheet(&record);
}

TEST(FontCachePath, FormatsFaceAndSizeWithoutLeavingTheFolder) {
  EXPECT_EQ(GlyphCachePath("arial", 20), "fonts/arial_20.dds");
  EXPECT_EQ(GlyphCachePath("Arial.ttf", 12), "fonts/Arial.ttf_12.dds");
  EXPECT_EQ(GlyphCachePath("../x", 1), "fonts/.._x_1.dds");
  EXPECT_EQ(GlyphCachePath("a\\b", 3), "fonts/a_b_3.dds");
}

// ---- Direct3D-style layout on a font of known widths ----

class LayoutFont : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = GlyphTable{};
    table_.sheetWidth = table_.sheetHeight = 256;
    table_.cellHeight = 20;
    table_.spacing = 1;
    for (int code = kAlphabetFirst; code <= kAlphabetLast; ++code) table_.widths[code - kGlyphFirst] = 10;
    table_.widths[' ' - kGlyphFirst] = 4;
    font_ = FontRecord{};
    font_.size = 20;
    font_.rendererFont = &table_;
    font_.rendererFontKind = FONT_KIND_GLYPH_TABLE;
  }
  std::vector<std::string> Lines(const char* text, int boxWidth, int boxHeight = 100,
                                 std::vector<TextLine>* placed = nullptr) {
    TextLine lines[kMaxTextLines];
    int count = FontLayoutText(&font_, text, 400, 300, boxWidth, boxHeight, false, lines);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(text + lines[i].start, lines[i].length);
    if (placed) placed->assign(lines, lines + count);
    return out;
  }
  GlyphTable table_;
  FontRecord font_;
};

TEST_F(LayoutFont, BreaksOnlyWhenTheSumPassesTheBox) {
  // "ab cd" = 10 + 10 + 4 + 10 + 10 = 44.
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    int box;
    V lines;
  } cases[] = {
      {"ab cd", 44, V{"ab cd"}},              // exactly as wide as the box: one line
      {"ab cd", 43, V{"ab", "cd"}},           // one pixel more: broken at its last blank
      {"ab cd ef", 50, V{"ab cd", "ef"}},     // the last blank before the overflow
      {"abcdefghij", 5, V{"abcdefghij"}},     // no blank: never broken
      {"abc defghijkl", 5, V{"abc", "defghijkl"}},
      {"ab  cd", 25, V{"ab ", "cd"}},         // two blanks: the later one ends the line
      {"", 10, V{""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.box), c.lines) << c.text << " / " << c.box;
}

TEST_F(LayoutFont, AtMostFiftyLines) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += i ? " w" : "w";
  std::vector<std::string> lines = Lines(text.c_str(), 10);
  EXPECT_EQ(lines.size(), 50u);
  for (const std::string& line : lines) EXPECT_EQ(line, "w");
}

TEST_F(LayoutFont, PlacesLinesCentredInTheBox) {
  std::vector<TextLine> placed;
  // Two one-letter words in a box narrower than both, wider than one.
  Lines("a b", 20, 100, &placed);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].x, 400 - 10 / 2);
  EXPECT_EQ(placed[0].y, 300 + 100 / 2 - 20 / 2);
  EXPECT_EQ(placed[1].y, placed[0].y + 20);
  // Three lines of odd box height: halvings drop their remainder.
  Lines("aaa b c", 20, 51, &placed);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].y, 300 + 25 - 20);
  EXPECT_EQ(placed[0].x, 400 - 15);
  EXPECT_EQ(placed[1].x, 400 - 5);
  // Left alignment starts every line at x - box / 2.
  TextLine lines[kMaxTextLines];
  int count = FontLayoutText(&font_, "aaa b", 400, 300, 30, 50, true, lines);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(lines[0].x, 385);
  EXPECT_EQ(lines[1].x, 385);
  // Box width 0: one unwrapped line at (x, y).
  count = FontLayoutText(&font_, "aaa bbb ccc", 400, 300, 0, 50, false, lines);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(lines[0].x, 400);
  EXPECT_EQ(lines[0].y, 300);
  EXPECT_EQ(lines[0].width, 98);
}

TEST_F(LayoutFont, GlyphQuadCoversSpacingAndCell) {
  table_.corners['A' - kGlyphFirst][0] = 0.25f;
  table_.corners['A' - kGlyphFirst][1] = 0.5f;
  GlyphQuad quad;
  ASSERT_TRUE(FontGlyphQuad(&font_, 'A', 100, 50, &quad));
  EXPECT_FLOAT_EQ(quad.x0, 100);
  EXPECT_FLOAT_EQ(quad.x1, 111);  // spacing + glyph width
  EXPECT_FLOAT_EQ(quad.y1, 70);
  EXPECT_FLOAT_EQ(quad.u1, 0.25f + 11.0f / 256.0f);
  EXPECT_FLOAT_EQ(quad.v1, 0.5f + 20.0f / 256.0f);
  EXPECT_FALSE(FontGlyphQuad(&font_, 200, 100, 50, &quad));  // outside the alphabet
  EXPECT_FALSE(FontGlyphQuad(&font_, 10, 100, 50, &quad));
  EXPECT_EQ(FontTextWidth(&font_, "A\xC8" "A"), 20);         // no width outside the alphabet
}

}  // namespace
