// End-to-end: the helpers a player gets beside the rules, played through the real executable
// headless: tooltips after a rest of the pointer, in the player's language; the HUD's pause
// button, the hidden board of a timed game's pause, the target progress bar.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>  // getpid

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
std::string Move(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string Click(int x, int y) {
  return Move(x, y) + "frames 2\nclick " + std::to_string(x) + " " + std::to_string(y) +
         "\nframes 20\n";
}

// Menu positions of the generated layouts (centres of the buttons).
const std::string kNewGame = Click(54, 92);
const std::string kRelaxed = Click(400, 158);
const std::string kTimedLevels = Click(400, 350);
const std::string kEasy = Click(400, 174);
const std::string kStart = Click(400, 376);
const std::string kPauseButton = Click(54, 454);
// A row of the bottom of the board dragged by one cell.
const std::string kSomeMove = "move 200 453\nframes 2\ndrag 200 453 250 453 300\nwait 1500\n";

// A shot as RGB rows.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // The 48 x 48 cell of the normal board at (column, row) equals cell (0, 0).
  bool CellLikeFirst(int column, int row) const {
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        for (int c = 0; c < 3; ++c) {
          if (At(112 + column * 48 + x, 45 + row * 48 + y, c) != At(112 + x, 45 + y, c)) {
            return false;
          }
        }
      }
    }
    return true;
  }
  uint8_t At(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
};

Picture ReadPicture(const fs::path& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return Picture();
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  return picture;
}

// The dump line of a button of the game screen's layout ("" when there is none).
std::string HudButton(const std::string& dump, int id) {
  const std::string key = "{\"id\": " + std::to_string(id) +
                          ", \"layout\": \"RESOURCES/MAIN_BUTTONS.BUT\"";
  const size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('\n', at) - at);
}
bool Shown(const std::string& button) {
  return button.find("\"visible\": true") != std::string::npos;
}

// The object a dump gives a field (up to its first closing brace: these objects hold no other).
std::string Object(const std::string& dump, const std::string& key) {
  const size_t at = dump.find("\"" + key + "\": {");
  if (at == std::string::npos) return "(none)";
  const size_t start = at + key.size() + 4;
  return dump.substr(start, dump.find('}', start) + 1 - start);
}

class Help : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_help_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    GameEnvironmentSet("");
  }
  void TearDown() override {
    GameEnvironmentSet("");
    if (!HasFailure()) fs::remove_all(m_root);
  }
  int Run(const std::string& scriptText, const std::string& options = "") {
    return GameRun(m_root, options + " " + GameScript(m_root, ++m_runs, scriptText), &m_errors);
  }
  // The first run shows the introduction; leaving at once saves the first-run record.
  void FirstRun() { ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors; }
  std::string Dump(const std::string& name) { return ReadText(m_root / name); }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

TEST_F(Help, TooltipShowsAfterARestInThePlayersLanguageAndGoesAtAPress) {
  FirstRun();
  struct Case {
    const char* environment;
    const char* text;
  };
  const Case cases[] = {{"", "Start a new game"}, {"LANGUAGE=de", "Ein neues Spiel beginnen"}};
  for (const Case& c : cases) {
    GameEnvironmentSet(c.environment);
    // New Game on the game screen's menu; the options button below it; a press.
    const std::string script = "wait 3300\n" + Move(54, 92) + "wait 400\ndump early.json\n" +
                               "wait 400\ndump shown.json\n" + Move(300, 300) +
                               "frames 2\ndump off.json\n" + Move(54, 92) +
                               "wait 800\ndown\nframes 1\ndump pressed.json\n";
    for (const char* renderer : {"d3d", "ddraw"}) {
      ASSERT_EQ(Run(script, std::string("--renderer ") + renderer), 0) << m_errors;
      const std::string text = std::string("{\"text\": \"") + c.text + "\", ";
      EXPECT_EQ(text + "\"visible\": false}", Object(Dump("early.json"), "tooltip"));
      EXPECT_EQ(text + "\"visible\": true}", Object(Dump("shown.json"), "tooltip")) << renderer;
      EXPECT_EQ("{\"text\": \"\", \"visible\": false}", Object(Dump("off.json"), "tooltip"));
      EXPECT_EQ(text + "\"visible\": false}", Object(Dump("pressed.json"), "tooltip"));
    }
  }
}

TEST_F(Help, ThePauseButtonPausesAGameAndATimedGamesPauseHidesTheBoard) {
  FirstRun();
  // Relaxed: the button is there in the game (not on the idle board) and opens the pause page.
  ASSERT_EQ(Run("wait 3300\ndump idle.json\n" + kNewGame + kRelaxed + "wait 3000\n" +
                "dump playing.json\n" + kPauseButton + "dump paused.json\n"),
            0)
      << m_errors;
  EXPECT_FALSE(Shown(HudButton(Dump("idle.json"), 41)));
  EXPECT_TRUE(Shown(HudButton(Dump("playing.json"), 41)));
  EXPECT_EQ("[1, 11]", DumpField(Dump("paused.json"), "screens"));
  EXPECT_NE(std::string::npos,
            Dump("paused.json").find("\"layout\": \"RESOURCES/PAUSED.BUT\", \"layer\": 0"));
  // Timed: under the pause page every cell clear of the page is the same empty cell.
  for (const char* renderer : {"d3d", "ddraw"}) {
    ASSERT_EQ(Run("wait 3300\n" + kNewGame + kTimedLevels + kEasy + kStart + "wait 2000\n" +
                      "shot running.png\n" + kPauseButton + "shot paused.png\n",
                  std::string("--renderer ") + renderer),
              0)
        << m_errors;
    const Picture running = ReadPicture(m_root / "running.png");
    const Picture paused = ReadPicture(m_root / "paused.png");
    ASSERT_EQ(800, paused.width);
    bool runningAllAlike = true;
    for (int row : {0, 8}) {
      for (int column = 0; column < 12; ++column) {
        EXPECT_TRUE(paused.CellLikeFirst(column, row)) << renderer << " " << column << "," << row;
        runningAllAlike = runningAllAlike && running.CellLikeFirst(column, row);
      }
    }
    EXPECT_FALSE(runningAllAlike) << renderer;  // the played board has tiles of many kinds
  }
}

TEST_F(Help, TheTargetBarFollowsTheScoreInTargetGamesOnly) {
  FirstRun();
  ASSERT_EQ(Run("wait 3300\n" + kNewGame + kTimedLevels + kEasy + kStart + "wait 2000\n" +
                "dump start.json\n" + kSomeMove + "dump moved.json\n"),
            0)
      << m_errors;
  ASSERT_EQ(Run("wait 3300\n" + kNewGame + kRelaxed + "wait 3000\ndump relaxed.json\n"), 0)
      << m_errors;
  const std::string start = Dump("start.json"), moved = Dump("moved.json");
  EXPECT_EQ("0.0", DumpField(start, "target_progress"));
  EXPECT_TRUE(Shown(HudButton(start, 45)));
  const double score = std::stod(DumpField(moved, "score"));
  const double target = std::stod(DumpField(moved, "target"));
  ASSERT_GT(score, 0.0) << "the move scored nothing";
  ASSERT_GT(target, score);
  EXPECT_NEAR(score / target, std::stod(DumpField(moved, "target_progress")), 1e-6);
  const std::string relaxed = Dump("relaxed.json");
  EXPECT_EQ("(missing)", DumpField(relaxed, "target_progress"));
  EXPECT_FALSE(Shown(HudButton(relaxed, 45)));
}

}  // namespace
