// The game folder's layouts as the game reads them: every resources/*.but the screens open is
// read whole with the layout reader, holds the button ids its screen asks for, names only images
// and fonts the game folder has, and keeps every button, caption and panel on the 800 x 600
// picture; the HUD keeps off the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/font_freetype.h"
#include "graphics/image.h"
#include "gui/layout.h"
#include "platform/files.h"
#include "screens/title_screen.h"
#include "tools/i18n/caption_measure.h"

namespace {

const std::string kGame = VEXEL_GAME_DIR;
const std::string kSources = std::string(VEXEL_SOURCE_DIR) + "/data/layouts";

std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<int> Join(std::vector<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One layout the screens open, with the ids their code asks for and ids it must not hold.
struct Expected {
  const char* name;
  std::vector<int> ids;
  std::vector<int> absent;
  bool message;  // shown by the message screen: a clickable non-zero id closes it
};

const std::vector<Expected>& Table() {
  static const std::vector<int> kCompletion = Range(1, 5);
  static const std::vector<int> kFailure = Range(1, 3);
  static const std::vector<Expected> table = {
      {"main_buttons",
       Join({{1, 2, 3, 4, 6, 8, 9, 15, 17, 20, 21, 22, 30, 32, 40, 41, 45}, Range(60, 68)}), {},
       false},
      {"title", {1, 10, 11, 12, 13, 30, 31}, {}, false},
      {"intro", {1, 3}, {2}, false},
      {"intro1", {1, 2, 3}, {}, false},
      {"intro2", {1, 2, 3}, {}, false},
      {"intro3", {1, 2, 3}, {}, false},
      {"options", Join({{1, 2}, Range(5, 12), Range(30, 32), Range(40, 42)}), {}, false},
      {"credits", {1}, {}, false},
      {"exit", {1, 2}, {}, false},
      // Only the normal board's types (index = id - 1 with bit 0 clear) without the small bonus.
      {"newgame", {1, 3, 5, 7, 9, 10}, {2, 4, 6, 8}, false},
      {"newgame_bonus", Range(1, 10), {}, false},
      {"startsimple", {1, 2, 3, 20}, {}, false},
      {"levelselect", Join({Range(1, 12), Range(31, 42), {20, 50}}), {}, false},
      {"start", {1, 4, 5, 6, 7}, {}, false},
      {"paused", {2, 3}, {}, true},
      {"completedsimple", kCompletion, {}, false},
      {"completedsimplehiscore", kCompletion, {}, false},
      {"completedsimpletime", kCompletion, {}, false},
      {"completedsimpletimehiscore", kCompletion, {}, false},
      {"completed", kCompletion, {}, false},
      {"completedhiscore", kCompletion, {}, false},
      {"completedtime", kCompletion, {}, false},
      {"completedhiscoretime", kCompletion, {}, false},
      {"ended", {1, 2, 6, 7}, {}, false},
      {"bonuslocked", {2, 3, 4}, {}, true},
      {"failtime", kFailure, {}, false},
      {"faillevel", kFailure, {}, false},
      {"skillcompleted", {}, {}, true},
      {"skillcompleted_b3d", {}, {}, true},
      {"skillcompleted_bgrav", {}, {}, true},
      {"skillcompleted_bsmall", {}, {}, true},
      {"seniorcompleted", {}, {}, true},
      {"wonaward", {}, {}, true},
      {"completenovice", {}, {}, true},
      {"completeseasoned", {}, {}, true},
      {"statistics", Join({{1, 2}, Range(100, 107), Range(110, 117), Range(120, 127),
                           Range(130, 141), Range(150, 154)}),
       {}, false},
      {"scoretables", Join({Range(2, 6), Range(10, 12), Range(21, 30), Range(31, 40),
                            Range(41, 50), Range(51, 60)}),
       {}, false},
      {"scorerank", {1, 2}, {}, false},
      {"dailyresult", {1, 2, 3, 4}, {}, false},
  };
  return table;
}

// Reads a compiled layout with the game's own reader; every record must come out whole.
std::vector<ButtonRecord> ReadLayout(const std::string& name) {
  std::vector<ButtonRecord> records;
  std::vector<uint8_t> bytes;
  const std::string path = kGame + "/resources/" + name + ".but";
  if (!FileReadAll(path.c_str(), bytes)) {
    ADD_FAILURE() << path << " is missing";
    return records;
  }
  size_t offset = 0;
  for (;;) {
    ButtonRecord record;
    bool accepted = false;
    LayoutReadStatus status = LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted);
    if (status == LAYOUT_READ_END) break;
    if (status != LAYOUT_READ_OK || !accepted) {
      ADD_FAILURE() << name << ": record " << records.size() << " cannot be read (" << status << ")";
      break;
    }
    records.push_back(record);
  }
  EXPECT_EQ(bytes.size(), offset) << name << ": bytes after the last record";
  return records;
}

struct Size {
  int width = 0, height = 0;
};

// Image sizes by bitmap name, from the BMP headers in art/autobitmaps/.
bool ImageSize(const std::string& name, Size* size) {
  static std::map<std::string, Size> cache;
  auto found = cache.find(name);
  if (found == cache.end()) {
    Size read;
    int bits = 0;
    const std::string path = kGame + "/art/autobitmaps/" + name;
    if (!BmpReadHeader(path.c_str(), &read.width, &read.height, &bits)) read = Size{-1, -1};
    read.height = std::abs(read.height);  // top-down files store a negative height
    found = cache.emplace(name, read).first;
  }
  *size = found->second;
  return size->width > 0 && size->height > 0;
}

// Fonts as the DirectDraw-style renderer makes them, opened from the game folder like the game.
std::map<std::pair<std::string, int>, PlatformFont*>& FontCache() {
  static std::map<std::pair<std::string, int>, PlatformFont*> cache;
  return cache;
}

PlatformFont* Font(const std::string& face, int size) {
  auto key = std::make_pair(face, size);
  auto found = FontCache().find(key);
  if (found != FontCache().end()) return found->second;
  PlatformFont* font = CreateGdiFont(face.c_str(), size, kFontForDirectDraw);
  FontCache()[key] = font;
  return font;
}

void FreeFonts() {
  for (auto& entry : FontCache()) PlatformFontDelete(entry.second);
  FontCache().clear();
}

int TextWidth(PlatformFont* font, const std::string& text) { return CaptionWidth(font, text); }

// Lines the caption breaks into at spaces within a box, as the text drawing does.
std::vector<std::string> Lines(PlatformFont* font, const std::string& text, int box) {
  return CaptionLines(font, text, box);
}

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
};

bool Overlaps(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const std::string& layout, const ButtonRecord& record, const char* part) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: button id %d at (%d, %d), %s", layout.c_str(), record.id,
                record.x, record.y, part);
  return text;
}

// The panel the menu background draws for a width and height: 16-pixel pieces never cut, so it
// ends at the first piece position at or beyond the asked size, plus the closing piece.
Rect PanelRect(const ButtonRecord& record) {
  Size corner, edge, right;
  ImageSize("lt_menu.bmp", &corner);
  ImageSize("t_menu.bmp", &edge);
  ImageSize("r_menu.bmp", &right);
  const int w = std::atoi(record.param1.c_str()), h = std::atoi(record.param2.c_str());
  int cx = record.x + corner.width;
  while (edge.width > 0 && cx < record.x + w) cx += edge.width;
  int cy = record.y + corner.height;
  while (right.height > 0 && cy < record.y + h) cy += right.height;
  return Rect{record.x, record.y, cx + corner.width, cy + corner.height};
}

// Everything one record puts on the picture: its image, its caption, its panel.
std::vector<Rect> Footprint(const std::string& layout, const ButtonRecord& record) {
  std::vector<Rect> parts;
  Size image;
  const bool hasImage = record.images[0] && ImageSize(*record.images[0], &image);
  if (hasImage) parts.push_back({record.x, record.y, record.x + image.width, record.y + image.height});
  if (record.behaviour) parts.push_back(PanelRect(record));
  if (!record.text || !record.fontName) return parts;
  PlatformFont* font = Font(*record.fontName, record.fontSize);
  if (!font) return parts;  // reported by the font check
  const int size = record.fontSize;
  int anchorX = record.x, anchorY = record.y;
  if (hasImage) {
    anchorX = record.wrap ? record.x + image.width / 2 : record.x + (image.width - TextWidth(font, *record.text)) / 2;
    anchorY = record.y + image.height / 2;
  }
  anchorY -= size / 2;
  if (!record.wrap) {
    const int width = TextWidth(font, *record.text);
    if (hasImage) {
      EXPECT_LE(width, image.width - 8) << Describe(layout, record, "caption wider than its image");
    }
    parts.push_back({anchorX, anchorY, anchorX + width, anchorY + size});
    return parts;
  }
  const int box = record.boxWidth ? record.boxWidth : (hasImage ? image.width : 100);
  std::vector<std::string> lines = Lines(font, *record.text, box);
  const int top = anchorY - static_cast<int>(lines.size() - 1) * size / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int width = TextWidth(font, lines[i]);
    EXPECT_LE(width, box) << Describe(layout, record, ("a word wider than the box: " + lines[i]).c_str());
    const int left = record.leftAlign ? anchorX - box / 2 : anchorX - width / 2;
    const int y = top + static_cast<int>(i) * size;
    parts.push_back({left, y, left + width, y + size});
  }
  return parts;
}

class LayoutsTest : public ::testing::Test {
 protected:
  // The game opens fonts relative to its folder, its working directory.
  void SetUp() override {
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    previous_ = here;
    ASSERT_EQ(0, chdir(kGame.c_str()));
  }
  void TearDown() override {
    FreeFonts();
    ASSERT_EQ(0, chdir(previous_.c_str()));
  }
  std::string previous_;
};

TEST_F(LayoutsTest, EveryLayoutTheScreensOpenIsBuiltAndNoOther) {
  std::set<std::string> expected, sources;
  for (const Expected& entry : Table()) expected.insert(entry.name);
  for (const FolderEntry& entry : FolderList(kSources.c_str())) {
    const std::string& file = entry.name;
    if (file.size() > 7 && file.compare(file.size() - 7, 7, ".layout") == 0)
      sources.insert(file.substr(0, file.size() - 7));
  }
  EXPECT_EQ(expected, sources);
  for (const std::string& name : expected)
    EXPECT_EQ(0, access((kGame + "/resources/" + name + ".but").c_str(), R_OK)) << name;
}

TEST_F(LayoutsTest, EachLayoutHoldsTheIdsItsScreenUses) {
  for (const Expected& entry : Table()) {
    std::vector<ButtonRecord> records = ReadLayout(entry.name);
    ASSERT_FALSE(records.empty()) << entry.name;
    std::set<int> ids;
    bool closable = false;
    for (const ButtonRecord& record : records) {
      ids.insert(record.id);
      // A button is clicked only when it has a normal image.
      if (record.id != 0 && record.images[0]) closable = true;
    }
    for (int id : entry.ids) EXPECT_TRUE(ids.count(id)) << entry.name << " lacks button " << id;
    for (int id : entry.absent) EXPECT_FALSE(ids.count(id)) << entry.name << " offers button " << id;
    if (entry.message) {
      EXPECT_TRUE(closable) << entry.name << " has no button that closes it";
    }
  }
}

TEST_F(LayoutsTest, ImagesFontsAndBehavioursExist) {
  for (const Expected& entry : Table()) {
    for (const ButtonRecord& record : ReadLayout(entry.name)) {
      for (const auto& image : record.images) {
        Size size;
        if (image) {
          EXPECT_TRUE(ImageSize(*image, &size)) << Describe(entry.name, record, image->c_str());
        }
      }
      if (record.text) {
        ASSERT_TRUE(record.fontName) << Describe(entry.name, record, "caption without a font");
        // A face of the game folder, not one the desktop may or may not have.
        EXPECT_NE(std::string::npos, record.fontName->find(".ttf")) << *record.fontName;
        EXPECT_EQ(0, access(record.fontName->c_str(), R_OK)) << *record.fontName;
        EXPECT_NE(nullptr, Font(*record.fontName, record.fontSize)) << *record.fontName;
        EXPECT_GE(record.fontSize, 13) << Describe(entry.name, record, "caption too small to read");
      }
      if (record.behaviour && *record.behaviour == "CTargetProgress") {
        // The HUD's target bar: its frame image is the bar the behaviour fills.
        EXPECT_TRUE(record.images[0]) << Describe(entry.name, record, "target bar without a frame");
      } else if (record.behaviour) {
        EXPECT_EQ("CMenuBackground", *record.behaviour) << Describe(entry.name, record, "behaviour");
        EXPECT_GT(std::atoi(record.param1.c_str()), 0) << Describe(entry.name, record, "panel width");
        EXPECT_GT(std::atoi(record.param2.c_str()), 0) << Describe(entry.name, record, "panel height");
      }
      // Pressable buttons explain themselves; their tooltips fill the translation table.
      if (record.images[2]) {
        EXPECT_TRUE(record.tooltip) << Describe(entry.name, record, "no tooltip");
      }
    }
  }
}

TEST_F(LayoutsTest, NothingLeavesThePictureAndTheHudKeepsOffTheBoard) {
  const Rect picture{0, 0, 800, 600};
  const Rect board{112, 45, 688, 477};
  for (const Expected& entry : Table()) {
    const std::string name = entry.name;
    for (const ButtonRecord& record : ReadLayout(name)) {
      for (const Rect& part : Footprint(name, record)) {
        EXPECT_TRUE(part.left >= picture.left && part.top >= picture.top && part.right <= picture.right &&
                    part.bottom <= picture.bottom)
            << Describe(name, record, "outside the picture");
        if (name == "main_buttons") {
          EXPECT_FALSE(Overlaps(part, board)) << Describe(name, record, "over the board");
        }
      }
    }
  }
}

// A message over a dialog hides the dialog's buttons under its panel: a button peeking out
// below it would look pressable while the message has the clicks.
TEST_F(LayoutsTest, AMessageOverADialogCoversEveryButtonOfTheDialog) {
  const struct {
    const char* message;
    const char* dialog;
  } pairs[] = {{"completenovice", "startsimple"}, {"completeseasoned", "startsimple"},
               {"wonaward", "start"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.message) + " over " + pair.dialog);
    Rect panel{0, 0, 0, 0};
    for (const ButtonRecord& record : ReadLayout(pair.message)) {
      if (record.behaviour && panel.right == 0) panel = PanelRect(record);
    }
    ASSERT_GT(panel.right, 0);
    for (const ButtonRecord& record : ReadLayout(pair.dialog)) {
      Size image;
      if (record.id == 0 || !record.images[0] || !ImageSize(*record.images[0], &image)) continue;
      EXPECT_TRUE(record.x >= panel.left && record.y >= panel.top &&
                  record.x + image.width <= panel.right && record.y + image.height <= panel.bottom)
          << Describe(pair.dialog, record, "outside the message's panel");
    }
  }
}

}  // namespace

namespace {

// Captions the screens write at run time, with the longest texts they write there.
struct Written {
  const char* layout;
  int id;
  std::vector<std::string> texts;  // "+" at the front: appended to the layout's own caption
};

const std::vector<Written>& WrittenTable() {
  static const std::vector<Written> table = [] {
    std::vector<Written> rows = {
        {"main_buttons", 4, {"00000000"}},
        {"main_buttons", 8, {"36"}},
        {"main_buttons", 9, {"-2147483648"}},  // the displayed score is a signed 32-bit number
        {"main_buttons", 32, {"00000000"}},
        {"options", 40, {"Bonus 3D Tiles Enabled", "Bonus 3D Tiles Disabled"}},
        {"options", 41, {"Bonus Gravity Tiles Enabled", "Bonus Gravity Tiles Disabled"}},
        {"options", 42, {"Bonus Small Tiles Enabled", "Bonus Small Tiles Disabled"}},
        {"levelselect", 50, {"Completed Easy Levels", "Completed Normal Levels", "Completed Hard Levels"}},
        {"start", 4, {"00000000"}},
        {"start", 5, {"00000000"}},
        {"start", 6, {"\"A Level Name\""}},
        {"start", 7, {"36"}},
        {"failtime", 1, {"+ (2)"}},
        {"faillevel", 1, {"+ (2)"}},
    };
    for (int r = 1; r <= 12; ++r) rows.push_back({"levelselect", 30 + r, {"00000000"}});
    for (const char* page : {"completedsimple", "completedsimplehiscore", "completed", "completedhiscore"})
      rows.push_back({page, 2, {"00000000"}});
    for (const char* page : {"completedsimpletime", "completedsimpletimehiscore", "completedtime",
                             "completedhiscoretime"})
      for (int id = 2; id <= 4; ++id) rows.push_back({page, id, {"00000000"}});
    return rows;
  }();
  return table;
}

// A caption the game writes needs a font from the layout, fits its image or box on one line and
// stays on the picture.
TEST_F(LayoutsTest, CaptionsTheGameWritesHaveAFontAndFit) {
  std::map<std::string, std::vector<ButtonRecord>> layouts;
  for (const Written& row : WrittenTable()) {
    if (!layouts.count(row.layout)) layouts[row.layout] = ReadLayout(row.layout);
    bool found = false;
    for (const ButtonRecord& record : layouts[row.layout]) {
      if (record.id != row.id) continue;
      found = true;
      ASSERT_TRUE(record.text && record.fontName) << Describe(row.layout, record, "no caption to take the font from");
      for (const std::string& sample : row.texts) {
        ButtonRecord written = record;
        written.text = sample[0] == '+' ? *record.text + sample.substr(1) : sample;
        std::vector<Rect> parts = Footprint(row.layout, written);
        if (record.images[0]) parts.erase(parts.begin());  // the image itself
        EXPECT_EQ(1u, parts.size()) << Describe(row.layout, written, written.text->c_str());
        for (const Rect& part : parts)
          EXPECT_TRUE(part.left >= 0 && part.top >= 0 && part.right <= 800 && part.bottom <= 600)
              << Describe(row.layout, written, written.text->c_str());
      }
    }
    EXPECT_TRUE(found) << row.layout << " lacks button " << row.id;
  }
}

// The title's hint line holds every hint inside the picture's dark band (40, 498)-(760, 574).
TEST_F(LayoutsTest, EveryHintFitsTheTitleBand) {
  const Rect band{40, 498, 760, 574};
  for (const ButtonRecord& record : ReadLayout("title")) {
    if (record.id != 1) continue;
    for (int hint = 0; hint < TITLE_HINT_COUNT; ++hint) {
      ButtonRecord written = record;
      written.text = TitleHint(hint);
      for (const Rect& part : Footprint("title", written))
        EXPECT_TRUE(part.left >= band.left && part.top >= band.top && part.right <= band.right &&
                    part.bottom <= band.bottom)
            << "hint " << hint << " leaves the band";
    }
  }
}

}  // namespace
