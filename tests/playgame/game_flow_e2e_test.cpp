// End-to-end: the real executable, headless under the virtual clock, played from the title
// through the menus into relaxed, target and timed games, to the completion and failure screens;
// the saved progress files are read back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>    // getpid

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/level_file.h"
#include "game/progress.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// Pointer moves onto the button first, so the button sees it before the press; the frames after
// let the next screen slide in.
std::string Click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 2\nclick " +
         std::to_string(x) + " " + std::to_string(y) + "\nframes 20\n";
}

// A drag whose first frame already has the pointer where the press starts.
std::string Drag(int x1, int y1, int x2, int y2) {
  std::string from = std::to_string(x1) + " " + std::to_string(y1);
  return "move " + from + "\nframes 2\ndrag " + from + " " + std::to_string(x2) + " " +
         std::to_string(y2) + " 300\n";
}

// Menu positions of the generated layouts (centres of the buttons).
const std::string kNewGame = Click(54, 92);
const std::string kRelaxed = Click(400, 158);
const std::string kTargetLevels = Click(400, 286);
const std::string kTimedLevels = Click(400, 350);
const std::string kEasy = Click(400, 174);
const std::string kStart = Click(400, 376);
// Dialogs take a few frames to come in before their buttons answer.
const std::string kPauseResume = "frames 10\n" + Click(400, 320);

// A level of static blocks with four annoyed tiles: three in row 4 (columns 0, 1, 3) and one
// below the gap. Turning column 2 up makes a run of four that clears the board down to the
// blocks (1000 points, doubled by the all-clear); without that move the level never ends.
void WriteCraftedLevel(const fs::path& gameFolder, int level) {
  ASSERT_TRUE(CraftedLevelWrite(gameFolder / LevelFileName(level, false)));
}
// Column 2, from row 5 up by one cell.
const std::string kWinningMove = Drag(232, 309, 232, 259);

class GameFlow : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_flow_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }

  int Run(const std::string& scriptText, const std::string& options = "") {
    return GameRun(m_root, options + " " + GameScript(m_root, ++m_runs, scriptText), &m_errors);
  }

  // The first run shows the introduction; leaving at once saves the first-run record.
  void FirstRun() { ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors; }

  std::string Dump(const std::string& name) { return ReadText(m_root / name); }

  // The dump line of a button of the top layer in a layout ("" when there is none).
  static std::string Button(const std::string& dump, int id, const std::string& layout) {
    std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"" + layout +
                      "\", \"layer\": 0,";
    size_t at = dump.find(key);
    if (at == std::string::npos) return "";
    return dump.substr(at, dump.find('\n', at) - at);
  }
  static bool Shown(const std::string& button) {
    return button.find("\"visible\": true") != std::string::npos;
  }
  static std::string Text(const std::string& button) {
    size_t at = button.find("\"text\": \"");
    if (at == std::string::npos) return "(none)";
    at += 9;
    return button.substr(at, button.find('"', at) - at);
  }

  GameStateRecord SavedRecord() {
    std::string bytes = ReadText(m_root / "game/resources/gamestate.dat");
    GameStateRecord record{};
    ProgressRecordDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record);
    return record;
  }
  std::vector<int32_t> SavedHighScores() {
    std::string bytes = ReadText(m_root / "game/resources/hiscoreuser.dat");
    std::vector<int32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
      words[i] = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    }
    return words;
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

TEST_F(GameFlow, RelaxedDragScoresWithClickAndExplosionEscapePausesAndAClickResumes) {
  FirstRun();
  std::string script = "wait 3300\n" + kNewGame + kRelaxed + "wait 3000\ndump before.json\n" +
                       Drag(200, 453, 250, 453) + "wait 1000\ndump after.json\n" +
                       "key ESC\ndump paused.json\nkey ESC\ndump still.json\n" + kPauseResume +
                       "dump resumed.json\n";
  ASSERT_EQ(Run(script), 0) << m_errors;
  std::string before = Dump("before.json"), after = Dump("after.json");
  EXPECT_EQ(DumpField(before, "screens"), "[1]");
  EXPECT_NE(before.find("\"idle\": false"), std::string::npos);
  EXPECT_GT(std::stoi(DumpField(after, "score")), std::stoi(DumpField(before, "score")));
  std::string sounds = DumpField(after, "sounds");
  EXPECT_NE(sounds.find("\"click\""), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("\"explosion"), std::string::npos) << sounds;
  EXPECT_EQ(DumpField(Dump("paused.json"), "screens"), "[1, 11]");
  EXPECT_TRUE(Shown(Button(Dump("paused.json"), 1, "RESOURCES/PAUSED.BUT")));
  EXPECT_EQ(DumpField(Dump("still.json"), "screens"), "[1, 11]");  // Escape again does nothing
  EXPECT_EQ(DumpField(Dump("resumed.json"), "screens"), "[1]");
}

TEST_F(GameFlow, TargetLevelCompletesAndKeepsItsHighScoreAndAllClear) {
  FirstRun();
  WriteCraftedLevel(m_root / "game", 0);
  std::string script = "wait 3300\n" + kNewGame + kTargetLevels + kEasy + kStart + kWinningMove +
                       "wait 2000\ndump done.json\n";
  ASSERT_EQ(Run(script), 0) << m_errors;
  std::string done = Dump("done.json");
  EXPECT_EQ(DumpField(done, "screens"), "[1, 9]");
  const std::string layout = "RESOURCES/COMPLETEDHISCORE.BUT";
  EXPECT_EQ(Text(Button(done, 2, layout)), "00002000");  // 1000, doubled by the all-clear
  EXPECT_TRUE(Shown(Button(done, 5, layout)));
  EXPECT_NE(DumpField(done, "sounds").find("completedhiscore"), std::string::npos);
  EXPECT_EQ(DumpField(done, "score"), "2000");

  GameStateRecord record = SavedRecord();
  EXPECT_EQ(record.allClear[0][0], 1);
  EXPECT_EQ(record.allClear[0][1], 0);
  std::vector<int32_t> scores = SavedHighScores();
  ASSERT_EQ(scores.size(), 146u);
  EXPECT_EQ(scores[0], 2000);  // normal untimed, level 1
  EXPECT_EQ(scores[1], 0);

  // The saved record reads back and writes out byte for byte.
  std::string bytes = ReadText(m_root / "game/resources/gamestate.dat");
  ASSERT_EQ(bytes.size(), 388u);
  uint8_t again[388];
  ProgressRecordEncode(record, again);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again), sizeof again), bytes);

  // A later run reads that progress and keeps it when it saves at its own exit.
  ASSERT_EQ(Run("wait 3300\ndump later.json\n"), 0) << m_errors;
  EXPECT_EQ(SavedRecord().allClear[0][0], 1);
  EXPECT_EQ(SavedHighScores()[0], 2000);
}

TEST_F(GameFlow, CompletingLevelTwelveShowsTheThreeDTilesMessage) {
  FirstRun();
  GameStateRecord record = SavedRecord();
  record.furthestLevel[0] = 11;  // the easy group's last level
  uint8_t bytes[388];
  ProgressRecordEncode(record, bytes);
  std::ofstream(m_root / "game/resources/gamestate.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  WriteCraftedLevel(m_root / "game", 11);
  std::string script = "wait 3300\n" + kNewGame + kTargetLevels + kEasy +
                       "dump start.json\n" + kStart + kWinningMove + "wait 2000\n" +
                       Click(496, 350) + "dump message.json\n";
  ASSERT_EQ(Run(script), 0) << m_errors;
  EXPECT_EQ(Text(Button(Dump("start.json"), 7, "RESOURCES/START.BUT")), "12");
  std::string message = Dump("message.json");
  EXPECT_EQ(DumpField(message, "screens"), "[1, 11]");
  EXPECT_NE(message.find("RESOURCES/SKILLCOMPLETED_B3D.BUT"), std::string::npos);
  EXPECT_NE(DumpField(message, "sounds").find("completedskill"), std::string::npos);
  EXPECT_NE(message.find("\"groups\": [[1,0,0]"), std::string::npos);
  EXPECT_NE(message.find("\"level\": 12,"), std::string::npos);
  EXPECT_EQ(SavedRecord().groupCompleted[0][0], 1);  // kept at once and at exit
}

TEST_F(GameFlow, TimedLevelRunsOutThreeTimesAndTheLastFailureOffersOnlyTheMenu) {
  FirstRun();
  WriteCraftedLevel(m_root / "game", 0);
  const std::string layout = "RESOURCES/FAILTIME.BUT";
  // Easy: a full timer lasts a minute.
  std::string script = "wait 3300\n" + kNewGame + kTimedLevels + kEasy + kStart +
                       "wait 63000\ndump fail1.json\n" + Click(400, 330) + "dump again.json\n" +
                       kStart + "wait 63000\ndump fail2.json\n" + Click(400, 330) + kStart +
                       "wait 63000\ndump fail3.json\n";
  ASSERT_EQ(Run(script, "--frame-ms 25"), 0) << m_errors;
  std::string fail1 = Dump("fail1.json");
  ASSERT_EQ(DumpField(fail1, "screens"), "[1, 8]");
  std::string again1 = Button(fail1, 1, layout);
  EXPECT_TRUE(Shown(again1));
  EXPECT_EQ(Text(again1), "Try Again (try 2 of 3)");
  EXPECT_FALSE(Shown(Button(fail1, 2, layout)));
  EXPECT_NE(DumpField(fail1, "sounds").find("ahhhcrowd"), std::string::npos);
  EXPECT_EQ(DumpField(Dump("again.json"), "screens"), "[1, 10]");
  std::string fail2 = Dump("fail2.json");
  EXPECT_EQ(Text(Button(fail2, 1, layout)), "Try Again (last try)");
  std::string fail3 = Dump("fail3.json");
  ASSERT_EQ(DumpField(fail3, "screens"), "[1, 8]");
  EXPECT_FALSE(Shown(Button(fail3, 1, layout)));
  EXPECT_TRUE(Shown(Button(fail3, 2, layout)));
}
}  // namespace

namespace {
// For review, not run by the test suite (`cmake --build build --target playgame_shots`): a shot
// of every screen under each renderer, written to build/shots/<renderer>/.
TEST_F(GameFlow, DISABLED_ShotsOfEveryScreen) {
  for (const char* renderer : {"d3d", "ddraw"}) {
    SCOPED_TRACE(renderer);
    fs::path shots = ShotsFolder(VEXEL_BINARY_DIR) / renderer;
    fs::create_directories(shots);
    fs::remove_all(m_root / "config");
    fs::create_directories(m_root / "config");
    for (const char* saved : {"gamestate.dat", "hiscoreuser.dat", "stats.ini", "scores.ini"}) {
      fs::remove(m_root / "game" / "resources" / saved);
    }
    WriteCraftedLevel(m_root / "game", 0);
    auto shot = [&](const char* name) { return "shot " + (shots / name).string() + ".png\n"; };
    const std::string options = std::string("--renderer ") + renderer;
    const std::vector<std::string> scripts = {
        "wait 1000\n" + shot("title") + "wait 2400\n" + shot("intro") + "quit\n",
        "wait 4800\n" + shot("game_idle") + Click(54, 136) + shot("options") + Click(232, 440) +
            shot("credits"),
        "wait 3300\nmove 54 92\nwait 800\n" + shot("tooltip") + Click(54, 180) + shot("exit"),
        "wait 3300\n" + kNewGame + kRelaxed + "wait 3000\n" + Drag(200, 453, 250, 453) +
            "frames 5\n" + shot("game_relaxed") + "wait 3000\nkey H\nframes 5\n" + shot("hint") +
            "key ESC\nframes 10\n" + shot("paused_relaxed") + Click(400, 366) + shot("ended"),
        "wait 3300\n" + kNewGame + shot("new_game") + kTargetLevels + shot("difficulty") + kEasy +
            shot("level_start") + kStart + shot("game_target") + "key ESC\nframes 10\n" +
            shot("paused") + kPauseResume + kWinningMove + "wait 2000\n" + shot("completed"),
        "wait 3300\n" + Click(54, 224) + shot("statistics") + Click(290, 448) + Click(620, 116) +
            Click(620, 116) + Click(620, 116) + Click(620, 116) + shot("score_tables"),
        "wait 3300\n" + kNewGame + kTimedLevels + kEasy + kStart + "wait 2000\n" +
            shot("game_timed") + "key ESC\nframes 10\n" + shot("paused_timed") + kPauseResume +
            "wait 63000\n" + shot("failed"),
    };
    for (const std::string& script : scripts) {
      ASSERT_EQ(Run(script, options + " --frame-ms 25"), 0) << m_errors;
    }
    // With the easy group done, the difficulty leads to the level select.
    GameStateRecord record = SavedRecord();
    record.groupCompleted[0][0] = 1;
    record.furthestLevel[0] = 11;
    uint8_t bytes[388];
    ProgressRecordEncode(record, bytes);
    std::ofstream(m_root / "game/resources/gamestate.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    ASSERT_EQ(Run("wait 3300\n" + kNewGame + kTargetLevels + kEasy + shot("level_select"),
                  options),
              0)
        << m_errors;
    EXPECT_TRUE(fs::exists(shots / "level_select.png"));
  }
}
}  // namespace
