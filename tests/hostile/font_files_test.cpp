// Damaged font files in the game folder: .ttf faces opened by name and painted into a glyph sheet,
// and glyph-sheet caches (.dds) read at the next start. A face that FreeType refuses falls back to
// the default font; a cache that does not fit is painted anew.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>  // getpid

#include "graphics/dds_write.h"
#include "graphics/font.h"
#include "graphics/font_freetype.h"
#include "graphics/font_sheet_internal.h"
#include "platform/files.h"
#include "tests/hostile/mutate.h"

namespace fs = std::filesystem;

namespace {

class HostileFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() /
              ("vexel_hostile_fonts_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "fonts");
    fs::current_path(folder_);
  }
  void TearDown() override {
    FontFreeAll();
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  static void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The file fontconfig picks for a family: a real face to damage.
  static std::string SystemFontFile(const char* family) {
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
      file = reinterpret_cast<const char*>(name);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
  }
  fs::path previous_;
  fs::path folder_;
};

TEST_F(HostileFonts, DamagedFacesPaintASheet) {
  std::vector<uint8_t> face;
  ASSERT_TRUE(FileReadAll(SystemFontFile("sans-serif").c_str(), face));
  ASSERT_GT(face.size(), 1000u);
  Mutator mutator(61);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = face;
    // Damage aimed at the table directory and the tables (the first few kilobytes hold the
    // directory, the glyph index and the metrics) as well as anywhere in the file.
    if (round % 2 == 0) {
      std::vector<uint8_t> head(file.begin(), file.begin() + 4096);
      head = mutator.Damage(head);
      file.erase(file.begin(), file.begin() + 4096);
      file.insert(file.begin(), head.begin(), head.end());
    } else {
      for (int n = 0; n < 64; ++n) file[mutator.Below(file.size())] = static_cast<uint8_t>(mutator.Next());
      if (round % 3 == 0) file.resize(mutator.Below(file.size()));
    }
    Put("damaged.ttf", file);
    GlyphTable table;
    std::vector<uint32_t> texels;
    ASSERT_TRUE(PaintGlyphSheet("damaged.ttf", 14 + round % 3 * 6, 1024, &table, &texels));
    ASSERT_EQ(texels.size(), static_cast<size_t>(table.sheetWidth) * table.sheetWidth);
    PlatformFont* font = CreateGdiFont("damaged.ttf", 16, kFontForDirectDraw);
    PlatformFontDelete(font);
  }
}

TEST_F(HostileFonts, DamagedSheetCachesArePaintedAnew) {
  std::vector<uint32_t> sheet(256 * 256, 0x40FFFFFFu);
  const std::vector<uint8_t> good = DdsEncodeArgb(sheet.data(), 256, 256);
  Mutator mutator(62);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = good;
    // The header is where damage changes the reading; the pixels are only copied.
    std::vector<uint8_t> header(file.begin(), file.begin() + 128);
    header = mutator.Damage(header);
    file.erase(file.begin(), file.begin() + 128);
    file.insert(file.begin(), header.begin(), header.end());
    if (round % 4 == 0) file.resize(mutator.Below(file.size()));
    Put("fonts/arial_20.dds", file);
    FontRecord record{};
    char face[] = "arial";
    record.faceName = face;
    record.size = 20;
    BuildGlyphSheet(&record);
    const GlyphTable* table = FontGlyphTable(&record);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->sheetWidth, 256u);
    ReleaseGlyphSheet(&record);
  }
}

}  // namespace
