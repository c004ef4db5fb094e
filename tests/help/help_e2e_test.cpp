// End-to-end: the helpers a player gets beside the rules, played through the real executable
// headless: tooltips after a rest of the pointer, in the player's language; the HUD's pause
// button, the hidden board of a timed game's pause, the target progress bar; the statistics and
// the score tables across restarts and damaged files; the hint and undo.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>  // getpid

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level_file.h"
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
const std::string kTargetLevels = Click(400, 286);
const std::string kStatistics = Click(54, 224);
const std::string kScoreTables = Click(290, 448);
const std::string kNextType = Click(620, 116);
// The crafted level's one move: column 2, from row 5 up by one cell (clears the board).
const std::string kWinningMove = "move 232 309\nframes 2\ndrag 232 309 232 259 300\nwait 2000\n";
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

// The drag that plays a one-cell move of the normal board (12 x 9 cells of 48 pixels at (112, 45)).
std::string DragOf(const std::string& line, const std::string& direction) {
  const bool row = line.rfind("row ", 0) == 0;
  const int index = std::stoi(line.substr(row ? 4 : 7));
  const int centre = (row ? 45 : 112) + index * 48 + 24;
  const int sign = direction == "right" || direction == "down" ? 1 : -1;
  const int from = row ? 400 : 261, to = from + sign * 50;
  const std::string a = row ? std::to_string(from) + " " + std::to_string(centre)
                            : std::to_string(centre) + " " + std::to_string(from);
  const std::string b = row ? std::to_string(to) + " " + std::to_string(centre)
                            : std::to_string(centre) + " " + std::to_string(to);
  return "move " + a + "\nframes 2\ndrag " + a + " " + b + " 300\nwait 3000\n";
}

// The board's kinds of a dump, all its rows.
std::string Board(const std::string& dump) {
  const size_t at = dump.find("\"board\": {");
  if (at == std::string::npos) return "(none)";
  return dump.substr(at, dump.find("]]}", at) + 3 - at);
}

// A string field of a dump object ("line": "row 3").
std::string StringField(const std::string& object, const std::string& key) {
  const size_t at = object.find("\"" + key + "\": \"");
  if (at == std::string::npos) return "(none)";
  const size_t start = at + key.size() + 5;
  return object.substr(start, object.find('"', start) - start);
}

// The dump line of a button of the game screen's layout ("" when there is none).
std::string HudButton(const std::string& dump, int id) {
  const std::string key = "{\"id\": " + std::to_string(id) +
                          ", \"layout\": \"RESOURCES/MAIN_BUTTONS.BUT\"";
  const size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('\n', at) - at);
}
// The dump line of a button of the top layer in a layout.
std::string TopButton(const std::string& dump, int id, const std::string& layout) {
  const std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"RESOURCES/" +
                          layout + "\", \"layer\": 0,";
  const size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('\n', at) - at);
}
std::string Text(const std::string& button) {
  size_t at = button.find("\"text\": \"");
  if (at == std::string::npos) return "(none)";
  at += 9;
  return button.substr(at, button.find('"', at) - at);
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

TEST_F(Help, AResultCountsInTheStatisticsAndEntersTheScoreTablesWhichSurviveARestart) {
  FirstRun();
  ASSERT_TRUE(CraftedLevelWrite(m_root / "game" / LevelFileName(0, false)));
  ASSERT_EQ(Run("wait 3300\n" + kNewGame + kTargetLevels + kEasy + kStart + kWinningMove +
                "dump done.json\n"),
            0)
      << m_errors;
  const std::string done = Dump("done.json");
  ASSERT_EQ("[1, 9]", DumpField(done, "screens"));
  const std::string score = DumpField(done, "score");
  const std::string rank = TopButton(done, 2, "SCORERANK.BUT");
  EXPECT_TRUE(Shown(rank));
  EXPECT_EQ("Place 1 in the score table of this level", Text(rank));
  EXPECT_FALSE(Shown(TopButton(done, 1, "SCORERANK.BUT")));
  const std::string stats = ReadText(m_root / "game/resources/stats.ini");
  for (const char* line : {"played.4=1\n", "won.4=1\n", "completed.0.0=1\n", "all_clears=1\n"}) {
    EXPECT_NE(std::string::npos, stats.find(line)) << line << " in\n" << stats;
  }
  EXPECT_NE(std::string::npos, stats.find("best.4=" + score + "\n")) << stats;
  const std::string scores = ReadText(m_root / "game/resources/scores.ini");
  for (const char* table : {"type.4.1=", "level.0.0.1="}) {
    EXPECT_NE(std::string::npos, scores.find(table + score + " 2000-01-01 -\n")) << scores;
  }

  // After a restart: the statistics page and the tables (Relaxed first, then Target Levels).
  ASSERT_EQ(Run("wait 3300\n" + kStatistics + "dump stats.json\n" + kScoreTables +
                "dump relaxed.json\n" + kNextType + kNextType + kNextType + kNextType +
                "dump target.json\n"),
            0)
      << m_errors;
  const std::string page = Dump("stats.json");
  EXPECT_EQ("[1, 15]", DumpField(page, "screens"));
  struct Field {
    int id;
    const char* text;
  };
  for (const Field& field : {Field{104, "1"}, Field{114, "1"}, Field{100, "0"}, Field{130, "1/12"},
                             Field{131, "0/12"}, Field{150, "1"}}) {
    EXPECT_EQ(field.text, Text(TopButton(page, field.id, "STATISTICS.BUT"))) << field.id;
  }
  EXPECT_EQ(score, Text(TopButton(page, 124, "STATISTICS.BUT")));
  const std::string relaxed = Dump("relaxed.json");
  EXPECT_EQ("Relaxed", Text(TopButton(relaxed, 10, "SCORETABLES.BUT")));
  EXPECT_TRUE(Shown(TopButton(relaxed, 12, "SCORETABLES.BUT")));  // no scores yet
  const std::string target = Dump("target.json");
  EXPECT_EQ("Target Levels", Text(TopButton(target, 10, "SCORETABLES.BUT")));
  EXPECT_FALSE(Shown(TopButton(target, 12, "SCORETABLES.BUT")));
  EXPECT_EQ(score, Text(TopButton(target, 31, "SCORETABLES.BUT")));
  EXPECT_EQ("2000-01-01", Text(TopButton(target, 41, "SCORETABLES.BUT")));
  EXPECT_FALSE(Shown(TopButton(target, 32, "SCORETABLES.BUT")));
}

TEST_F(Help, DamagedStatisticsAndScoresStartFromZeroAndKeepWhatTheyCannotRead) {
  FirstRun();
  struct Case {
    const char* name;
    std::string stats, scores;
    std::string kept;  // how stats.ini begins after the run
  };
  const Case cases[] = {
      {"garbage", std::string("\x00\xff\x01" "binary\n\x7f", 11), std::string("\xfe\xfd", 2),
       std::string("\x00\xff\x01" "binary\n\x7f", 11)},
      {"damaged values", "played.4=banana\nwon.4=-3\nfuture.key=7\n# a comment\n",
       "type.4.1=12 never -\ntype.4.2=99999999999 2027-01-05 -\nsomething else\n",
       "played.4=0\nwon.4=0\nfuture.key=7\n# a comment\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(m_root / "game/resources/stats.ini", c.stats);
    WriteText(m_root / "game/resources/scores.ini", c.scores);
    // A little play: the time played changes, so the file is written at the exit.
    ASSERT_EQ(Run("wait 3300\n" + kNewGame + kRelaxed + "wait 3000\n" + kStatistics +
                  "dump stats.json\n" + kScoreTables + kNextType + kNextType + kNextType +
                  kNextType + "dump target.json\n"),
              0)
        << m_errors;
    const std::string page = Dump("stats.json");
    EXPECT_EQ("0", Text(TopButton(page, 104, "STATISTICS.BUT")));
    EXPECT_EQ("0", Text(TopButton(page, 114, "STATISTICS.BUT")));
    EXPECT_TRUE(Shown(TopButton(Dump("target.json"), 12, "SCORETABLES.BUT")));  // no scores
    // Written again at the exit: what it could not read or does not know is still there, a
    // damaged value is written anew.
    const std::string stats = ReadText(m_root / "game/resources/stats.ini");
    EXPECT_EQ(0u, stats.find(c.kept)) << stats;
    EXPECT_EQ(c.scores, ReadText(m_root / "game/resources/scores.ini"));
  }
}

TEST_F(Help, AHintShowsAMoveThatScoresAndUndoGivesBackTheBoardAndScore) {
  FirstRun();
  const std::string start = "wait 3300\n" + kNewGame + kRelaxed + "wait 3000\n";
  ASSERT_EQ(Run(start + "dump before_hint.json\nkey H\nframes 5\ndump hint.json\n"), 0) << m_errors;
  const std::string hint = Object(Dump("hint.json"), "hint");
  ASSERT_NE(std::string::npos, hint.find("\"shown\": true")) << hint;
  // Hints are free in random games.
  EXPECT_EQ(DumpField(Dump("before_hint.json"), "score"), DumpField(Dump("hint.json"), "score"));
  const std::string move = DragOf(StringField(hint, "line"), StringField(hint, "direction"));
  // The same start again (the same board), the hinted move, then the pad's X and U.
  ASSERT_EQ(Run(start + "key H\nframes 5\nmove 300 300\nframes 2\ndump before.json\n" + move +
                "dump after.json\npad x\nframes 5\ndump undone.json\nkey U\nframes 5\n" +
                "dump again.json\n"),
            0)
      << m_errors;
  const std::string before = Dump("before.json"), after = Dump("after.json");
  const std::string undone = Dump("undone.json");
  EXPECT_GT(std::stoi(DumpField(after, "score")), std::stoi(DumpField(before, "score")));
  EXPECT_EQ(std::string::npos, Object(after, "hint").find("\"shown\": true"));  // gone with the move
  EXPECT_NE(Board(before), Board(after));
  EXPECT_EQ(Board(before), Board(undone));
  for (const char* field : {"score", "displayed_score", "gravity", "fill_count"}) {
    EXPECT_EQ(DumpField(before, field), DumpField(undone, field)) << field;
  }
  EXPECT_EQ(Board(undone), Board(Dump("again.json")));  // nothing more to take back
}

TEST_F(Help, UndoTakesBackTenMovesAtMostAndTimedGamesHaveNone) {
  FirstRun();
  // Twelve turns of the bottom row; each turns the line whether or not it clears.
  std::string script = "wait 3300\n" + kNewGame + kRelaxed + "wait 3000\n";
  for (int move = 1; move <= 12; ++move) {
    script += "move 200 453\nframes 2\ndrag 200 453 250 453 300\nwait 3000\n";
    script += "dump move" + std::to_string(move) + ".json\n";
  }
  for (int undo = 1; undo <= 11; ++undo) script += "keydown CTRL\nkey Z\nkeyup CTRL\nframes 3\n";
  script += "frames 10\ndump undone.json\n";
  ASSERT_EQ(Run(script), 0) << m_errors;
  const std::string undone = Dump("undone.json");
  EXPECT_EQ(Board(Dump("move2.json")), Board(undone));
  EXPECT_NE(Board(Dump("move1.json")), Board(Dump("move2.json")));
  EXPECT_EQ(DumpField(Dump("move2.json"), "score"), DumpField(undone, "score"));
  EXPECT_TRUE(Shown(HudButton(undone, 43)));

  ASSERT_EQ(Run("wait 3300\n" + kNewGame + kTimedLevels + kEasy + kStart + "wait 2000\n" +
                kSomeMove + "dump timed.json\nkey U\nframes 5\ndump still.json\n"),
            0)
      << m_errors;
  const std::string timed = Dump("timed.json");
  EXPECT_FALSE(Shown(HudButton(timed, 43)));
  EXPECT_TRUE(Shown(HudButton(timed, 42)));
  EXPECT_EQ(Board(timed), Board(Dump("still.json")));
}

TEST_F(Help, TheResultPageAndTheScoreTableSayAHintHelped) {
  FirstRun();
  ASSERT_TRUE(CraftedLevelWrite(m_root / "game" / LevelFileName(0, false)));
  ASSERT_EQ(Run("wait 3300\n" + kNewGame + kTargetLevels + kEasy + kStart + "key H\nframes 5\n" +
                "dump hint.json\n" + kWinningMove + "dump done.json\n"),
            0)
      << m_errors;
  EXPECT_EQ("{\"line\": \"column 2\", \"direction\": \"up\", \"shown\": true}",
            Object(Dump("hint.json"), "hint"));
  const std::string done = Dump("done.json");
  ASSERT_EQ("[1, 9]", DumpField(done, "screens"));
  EXPECT_EQ("Hints used: 1", Text(TopButton(done, 3, "SCORERANK.BUT")));
  EXPECT_TRUE(Shown(TopButton(done, 3, "SCORERANK.BUT")));
  EXPECT_FALSE(Shown(TopButton(done, 4, "SCORERANK.BUT")));
  const std::string scores = ReadText(m_root / "game/resources/scores.ini");
  EXPECT_NE(std::string::npos, scores.find("level.0.0.1=" + DumpField(done, "score") +
                                           " 2000-01-01 h\n"))
      << scores;
}

}  // namespace
