// End-to-end pictures of the real executable, headless, under both renderers: a dialog over
// another dialog hides it within its panel, a dialog slides in with its panel and leaves nothing
// behind, a hover ring goes when the pointer leaves, and one pointer at a time (the dump's
// "cursor" field) with the game's pointer image on the point where the click lands.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>  // getpid

#include <cstdlib>  // atoi
#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/level_file.h"
#include "game/progress.h"
#include "gui/layout.h"
#include "platform/files.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
struct Rect {
  int left, top, right, bottom;
};

// The records of a layout of the game folder.
std::vector<ButtonRecord> Records(const std::string& layout) {
  std::vector<ButtonRecord> records;
  std::vector<uint8_t> bytes;
  std::string path = std::string(VEXEL_GAME_DIR) + "/resources/" + layout + ".but";
  if (!FileReadAll(path.c_str(), bytes)) return records;
  size_t offset = 0;
  ButtonRecord record;
  bool accepted = false;
  while (LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted) ==
         LAYOUT_READ_OK) {
    if (accepted) records.push_back(record);
  }
  return records;
}

// "X Y" a little inside the top-left corner of a button.
std::string At(const std::string& layout, int id) {
  for (const ButtonRecord& record : Records(layout)) {
    if (record.id == id) return std::to_string(record.x + 10) + " " + std::to_string(record.y + 10);
  }
  return "";
}

std::string Click(const std::string& layout, int id) {
  const std::string at = At(layout, id);
  return "move " + at + "\nframes 2\nclick " + at + "\nwait 300\n";
}

// The first panel of a layout, as far as its pieces reach (16 pixels past its size).
Rect Panel(const std::string& layout) {
  for (const ButtonRecord& record : Records(layout)) {
    if (record.behaviour && *record.behaviour == "CMenuBackground") {
      return {record.x, record.y, record.x + std::atoi(record.param1.c_str()) + 16,
              record.y + std::atoi(record.param2.c_str()) + 16};
    }
  }
  return {0, 0, 0, 0};
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Same(const Image& other, const Rect& r) const {
    if (width != other.width || height != other.height || width == 0) return false;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        size_t at = (size_t(y) * width + x) * 3;
        for (int c = 0; c < 3; ++c) {
          if (rgb[at + c] != other.rgb[at + c]) return false;
        }
      }
    }
    return true;
  }
};

Image ReadPicture(const fs::path& path) {
  Image picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return Image();
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  return picture;
}

// A level of static blocks with four annoyed tiles: three in row 4 (columns 0, 1, 3) and one
// below the gap. Only turning column 2 up would make a group: untouched, the game runs on at
// rest until it is left.
void WriteRestingLevel(const fs::path& gameFolder) {
  ASSERT_TRUE(CraftedLevelWrite(gameFolder / LevelFileName(0, false)));
}

const char* const kRenderers[] = {"d3d", "ddraw"};

class PlayerView : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_view_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;  // the first run, with its introduction
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }

  int Run(const std::string& scriptText, const std::string& options = "") {
    return GameRun(m_root, "--windowed " + options + " " +
                               GameScript(m_root, ++m_runs, scriptText),
                   &m_errors);
  }
  void SetCustomPointer(bool on) {
    std::vector<uint8_t> bytes;
    FileReadAll((m_root / "game/resources/gamestate.dat").c_str(), bytes);
    GameStateRecord record{};
    ProgressRecordDecode(bytes.data(), bytes.size(), record);
    record.customCursor = on ? 1 : 0;
    uint8_t out[388];
    ProgressRecordEncode(record, out);
    ASSERT_TRUE(
        FileWriteAtomic((m_root / "game/resources/gamestate.dat").c_str(), out, sizeof out));
  }
  std::string Shot(const std::string& name) {
    return "shot " + (m_root / (name + ".png")).string() + "\n";
  }
  Image Load(const std::string& name) { return ReadPicture(m_root / (name + ".png")); }
  // The dump's "cursor" object.
  std::string Cursor(const std::string& dump) {
    std::string text = ReadText(m_root / (dump + ".json"));
    size_t at = text.find("\"cursor\": ");
    if (at == std::string::npos) return "(missing)";
    at += 10;
    return text.substr(at, text.find('}', at) - at + 1);
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

// Credits and How to Play over the options: what the options show below (the music caption, a
// second Close) must not come through the top panel, so the panel looks the same whatever the
// options hold.
TEST_F(PlayerView, ADialogOverADialogHidesItWithinItsPanel) {
  SetCustomPointer(false);
  for (const char* renderer : kRenderers) {
    for (int opened : {5, 6}) {  // credits, the introduction
      SCOPED_TRACE(std::string(renderer) + (opened == 5 ? " credits" : " introduction"));
      const std::string toOptions = "wait 3300\n" + Click("main_buttons", 2);
      const std::string open = Click("options", opened) + "wait 500\n";
      ASSERT_EQ(Run(toOptions + Shot("options_on") + open + Shot("music_on") + "quit\n",
                    std::string("--renderer ") + renderer),
                0)
          << m_errors;
      ASSERT_EQ(Run(toOptions + Click("options", 9) + Shot("options_off") + open +
                        Shot("music_off") + "quit\n",
                    std::string("--renderer ") + renderer),
                0)
          << m_errors;
      Image on = Load("music_on"), off = Load("music_off");
      ASSERT_GT(on.width, 0);
      const Rect panel = Panel(opened == 5 ? "credits" : "intro");
      // The options below differ, within the top panel's area...
      EXPECT_FALSE(Load("options_on").Same(Load("options_off"), panel));
      // ...but nothing of that comes through it.
      EXPECT_TRUE(on.Same(off, panel));
    }
  }
}

// The pause page slides in whole: mid-way nothing of it is left where its panel is not yet, and
// once it rests the picture around it is the game's, without copies of earlier frames.
TEST_F(PlayerView, ThePausePageSlidesInWithItsPanelAndLeavesNothingBehind) {
  SetCustomPointer(false);
  WriteRestingLevel(m_root / "game");
  const Rect panel = Panel("paused");
  for (const char* renderer : kRenderers) {
    SCOPED_TRACE(renderer);
    const std::string script = "wait 3300\n" + Click("main_buttons", 1) + Click("newgame", 5) +
                               Click("startsimple", 1) + "wait 3000\n" + Click("start", 1) +
                               "move 400 590\nwait 1000\n" + Shot("game") +
                               "key ESC\nframes 1\n" + Shot("sliding") + "wait 1000\n" +
                               Shot("paused") + "quit\n";
    ASSERT_EQ(Run(script, std::string("--renderer ") + renderer), 0) << m_errors;
    Image game = Load("game"), sliding = Load("sliding"), paused = Load("paused");
    ASSERT_GT(game.width, 0);
    EXPECT_FALSE(game.Same(paused, panel)) << "the pause page is shown";
    // Under the blending renderer the page is two thirds of its way down at the shot: the rows
    // below its panel are the game's. (The other renderer does not slide.)
    if (std::string(renderer) == "d3d") {
      EXPECT_FALSE(game.Same(sliding, {0, 0, 800, 600})) << "the page is coming in";
      EXPECT_TRUE(game.Same(sliding, {0, 200, 800, 600}));
    }
    EXPECT_TRUE(game.Same(paused, {0, 0, 800, panel.top}));
    EXPECT_TRUE(game.Same(paused, {0, panel.bottom, 800, 600}));
    EXPECT_TRUE(game.Same(paused, {0, 0, panel.left, 600}));
    EXPECT_TRUE(game.Same(paused, {panel.right, 0, 800, 600}));
  }
}

// A menu button's hover ring is gone in the first frame after the pointer has left it.
TEST_F(PlayerView, AHoverRingGoesOneFrameAfterThePointerLeaves) {
  SetCustomPointer(false);
  Rect button{};
  for (const ButtonRecord& record : Records("main_buttons")) {
    if (record.id == 2) button = {record.x - 4, record.y - 4, record.x + 96, record.y + 44};
  }
  for (const char* renderer : kRenderers) {
    SCOPED_TRACE(renderer);
    const std::string script = "wait 3300\nmove 400 590\nframes 3\n" + Shot("before") + "move " +
                               At("main_buttons", 2) + "\nframes 3\n" + Shot("over") +
                               "move 400 590\nframes 1\n" + Shot("after") + "quit\n";
    ASSERT_EQ(Run(script, std::string("--renderer ") + renderer), 0) << m_errors;
    Image before = Load("before"), over = Load("over"), after = Load("after");
    ASSERT_GT(before.width, 0);
    EXPECT_FALSE(before.Same(over, button)) << "the hover look is shown";
    EXPECT_TRUE(before.Same(after, button)) << "and gone again";
  }
}

// One pointer at a time: the system's is hidden exactly while the game draws its own (custom
// pointer on, under the blending renderer, with the application active).
TEST_F(PlayerView, TheSystemPointerIsHiddenOnlyWhileTheGameDrawsItsOwn) {
  struct Case {
    const char* renderer;
    bool custom;
    const char* active;    // the dump's "cursor" while active
    const char* inactive;  // after focus off: the game's own is taken from the picture
  } cases[] = {
      {"d3d", true, "{\"system\": false, \"game\": true}", "{\"system\": true, \"game\": false}"},
      {"d3d", false, "{\"system\": true, \"game\": false}", "{\"system\": true, \"game\": false}"},
      {"ddraw", true, "{\"system\": true, \"game\": false}", "{\"system\": true, \"game\": false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + (c.custom ? " custom" : " system"));
    SetCustomPointer(c.custom);
    ASSERT_EQ(Run("wait 3300\nmove 400 300\nframes 2\ndump active.json\nfocus off\nwait 100\n"
                  "dump inactive.json\nfocus on\nframes 2\ndump back.json\nquit\n",
                  std::string("--renderer ") + c.renderer),
              0)
        << m_errors;
    EXPECT_EQ(Cursor("active"), c.active);
    EXPECT_EQ(Cursor("inactive"), c.inactive);
    EXPECT_EQ(Cursor("back"), c.active);
  }
  // Switching the game's pointer off in the options shows the system's at once.
  SetCustomPointer(true);
  ASSERT_EQ(Run("wait 3300\n" + Click("main_buttons", 2) + "dump on.json\n" +
                    Click("options", 11) + "dump off.json\nquit\n",
                "--renderer d3d"),
            0)
      << m_errors;
  EXPECT_EQ(Cursor("on"), "{\"system\": false, \"game\": true}");
  EXPECT_EQ(Cursor("off"), "{\"system\": true, \"game\": false}");
}

// The point of the game's pointer image is where the pointer is (and so where a click lands).
TEST_F(PlayerView, TheGamePointerPointsAtThePointerPosition) {
  const std::string script = "wait 3300\nmove 400 300\nframes 2\n";
  SetCustomPointer(false);
  ASSERT_EQ(Run(script + Shot("plain") + "quit\n", "--renderer d3d"), 0) << m_errors;
  SetCustomPointer(true);
  ASSERT_EQ(Run(script + Shot("pointer") + "quit\n", "--renderer d3d"), 0) << m_errors;
  Image plain = Load("plain"), pointer = Load("pointer");
  ASSERT_GT(plain.width, 0);
  int left = 800, top = 600;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!plain.Same(pointer, {x, y, x + 1, y + 1})) {
        if (x < left) left = x;
        if (y < top) top = y;
      }
    }
  }
  // The outline of the tip may spread by a pixel.
  EXPECT_NEAR(left, 400, 1);
  EXPECT_NEAR(top, 300, 1);
}
}  // namespace
