// Damaged font files in the game folder: .ttf faces opened by name and painted into a glyph sheet,
// and glyph-sheet caches (.dds) read at the next start. A face that FreeType refuses falls back to
// the default font; a cache that does not fit is painted anew.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/dds_write.h"
#include "graphics/font.h"
#include "graphics/font_freetype.h"
#include "graphics/font_sheet_internal.h"
#include "platform/files.h"
#include "tests/hostile/mutate.h"
#include "tests/support/font_folder.h"

namespace fs = std::filesystem;

namespace {

class HostileFonts : public FontFolderTest {
 protected:
  HostileFonts() : FontFolderTest("vexel_hostile_fonts") {}
  static void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

// Where each table of a TrueType file lies, from its table directory.
struct FaceTable {
  std::string tag;
  size_t offset, length;
};
std::vector<FaceTable> FaceTables(const std::vector<uint8_t>& file) {
  auto word = [&](size_t at, int bytes) {
    uint32_t value = 0;
    for (int b = 0; b < bytes; ++b) value = (value << 8) | file[at + b];
    return value;
  };
  std::vector<FaceTable> tables;
  if (file.size() < 12) return tables;
  uint32_t count = word(4, 2);
  for (uint32_t i = 0; i < count && 12 + 16 * (i + 1) <= file.size(); ++i) {
    size_t at = 12 + 16 * i;
    FaceTable table{std::string(reinterpret_cast<const char*>(&file[at]), 4), word(at + 8, 4),
                    word(at + 12, 4)};
    if (table.offset + table.length <= file.size()) tables.push_back(table);
  }
  return tables;
}

// FreeType checks no checksums, so damage inside the tables that size and shape the glyphs
// (units per em, ascent and descent, advances, outlines, the character map) reaches the sizing
// and painting of a face that still opens.
TEST_F(HostileFonts, DamagedFacesPaintASheet) {
  std::vector<uint8_t> face;
  ASSERT_TRUE(FileReadAll(SystemFontFile("sans-serif").c_str(), face));
  const std::vector<FaceTable> tables = FaceTables(face);
  std::vector<FaceTable> aimed;
  for (const FaceTable& table : tables) {
    for (const char* tag : {"head", "hhea", "OS/2", "hmtx", "maxp", "cmap", "loca", "glyf"}) {
      if (table.tag == tag) aimed.push_back(table);
    }
  }
  ASSERT_GE(aimed.size(), 6u);
  Mutator mutator(61);
  int opened = 0;
  for (int round = 0; round < 32; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = face;
    if (round % 8 == 7) {
      file = mutator.Damage(std::vector<uint8_t>(file.begin(), file.begin() + 8192));
    } else {
      const FaceTable& table = aimed[mutator.Below(aimed.size())];
      // The metric tables are short: damage them whole; in the long ones, damage a stretch.
      size_t from = table.offset + (table.length > 512 ? mutator.Below(table.length - 256) : 0);
      size_t length = table.length > 512 ? 256 : table.length;
      std::vector<uint8_t> part(file.begin() + static_cast<long>(from),
                                file.begin() + static_cast<long>(from + length));
      for (int n = 0; n < 3; ++n) {
        size_t at = mutator.Below(part.size() > 1 ? part.size() - 1 : 1);
        static const uint16_t kValues[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 16};
        uint16_t value = kValues[mutator.Below(6)];
        part[at] = static_cast<uint8_t>(value >> 8);
        if (at + 1 < part.size()) part[at + 1] = static_cast<uint8_t>(value);
      }
      std::copy(part.begin(), part.end(), file.begin() + static_cast<long>(from));
    }
    Put("damaged.ttf", file);
    PlatformFont* font = CreateGdiFont("damaged.ttf", 16, kFontForDirectDraw);
    opened += font != nullptr;
    if (font != nullptr) {
      int width = 0, height = 0;
      PlatformFontExtent(font, "Wg|@", 4, &width, &height);
      std::vector<uint8_t> picture(64 * 32, 0);
      PlatformFontPaint(font, "Wg|@", 4, 2, 2, 0, 0, 64, 32,
                        [](void* target, int x, int y, uint8_t value) {
                          static_cast<uint8_t*>(target)[y * 64 + x] = value;
                        },
                        picture.data());
    }
    PlatformFontDelete(font);
    GlyphTable table;
    std::vector<uint32_t> texels;
    ASSERT_TRUE(PaintGlyphSheet("damaged.ttf", 14 + round % 3 * 6, 1024, &table, &texels));
    ASSERT_EQ(texels.size(), static_cast<size_t>(table.sheetWidth) * table.sheetHeight);
  }
  EXPECT_GT(opened, 16);  // most damaged faces still open: their damage reaches the painting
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
    BuildArialSheet(&record, 20);
    const GlyphTable* table = FontGlyphTable(&record);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->sheetWidth, 256u);
    ReleaseGlyphSheet(&record);
  }
}

}  // namespace
