// End-to-end: the real executable, headless, played as a player plays it: where a drag that
// ends over a button belongs, the random boards and their seeds, the scores of random games, a
// first run beside a saved game, the pages' ways out and their keys, the texts a player reads.
// Buttons are clicked where the game folder's own layouts put them.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <string>

#include "game/level_file.h"
#include "game/progress.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// "X Y" a little inside the top-left corner of a button of a layout of the game folder.
std::string At(const std::string& layout, int id) {
  return ButtonSpot(VEXEL_GAME_DIR, layout, id);
}

// Moves onto the button first so that it sees the pointer before the press; the wait lets a
// pushed screen slide in (buttons take no clicks while they move).
std::string Click(const std::string& layout, int id) {
  const std::string at = At(layout, id);
  return "move " + at + "\nframes 2\nclick " + at + "\nwait 300\n";
}

// From the title into a random game without a clock.
const std::string kRelaxed = "wait 3300\n" + Click("main_buttons", 1) + Click("newgame", 1) +
                             "wait 2000\n";

// The line of a dump's "buttons" list for the button of that id and layout on the top layer.
std::string TopButton(const std::string& dump, int id, const std::string& layout) {
  std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"RESOURCES/" + layout +
                    ".BUT\", \"layer\": 0,";
  size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('}', at) - at + 1);
}
bool Shown(const std::string& button) {
  return button.find("\"visible\": true") != std::string::npos;
}

// Word `index` of a little-endian file of 32-bit words (-1 when the file is shorter).
long long Word(const fs::path& file, size_t index) {
  const std::string bytes = ReadText(file);
  if (bytes.size() < 4 * index + 4) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

// The caption of a top-layer button as the dump quotes it ("(none)" without one).
std::string Caption(const std::string& dump, int id, const std::string& layout) {
  const std::string button = TopButton(dump, id, layout);
  const size_t at = button.find("\"text\": ");
  return at == std::string::npos ? "(none)" : button.substr(at + 8, button.rfind('"') - at - 7);
}

// The board's kinds as the dump has them, rows top to bottom.
std::string Board(const std::string& dump) {
  size_t at = dump.find("\"kinds\": ");
  if (at == std::string::npos) return "(missing)";
  return dump.substr(at, dump.find("]]", at) - at);
}

class PlayerPlay : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_play_" + name + "_" + std::to_string(getpid()));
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

  GameStateRecord Saved() { return SavedRecordRead(m_root / "game"); }
  void Save(const GameStateRecord& record) { ASSERT_TRUE(SavedRecordWrite(m_root / "game", record)); }
  std::string Dump(const std::string& name) { return ReadText(m_root / (name + ".json")); }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

// A drag that began on the board is the board's until it is let go: let go over a menu button,
// it turns its row and presses nothing (no dialog opens).
TEST_F(PlayerPlay, ADragLetGoOverAMenuButtonTurnsTheRowAndPressesNothing) {
  FirstRun();
  const std::string exitAt = At("main_buttons", 3), newGameAt = At("main_buttons", 1);
  const std::string exitY = exitAt.substr(exitAt.find(' ') + 1);
  const std::string newGameY = newGameAt.substr(newGameAt.find(' ') + 1);
  // Rows 2 and 0 of the board (top 45, 48-pixel cells) lie beside Exit and New Game.
  ASSERT_GT(std::stoi(exitY), 141);
  ASSERT_LT(std::stoi(exitY), 189);
  ASSERT_LT(std::stoi(newGameY), 93);
  ASSERT_EQ(Run(kRelaxed + "dump before.json\nmove 400 " + exitY + "\nframes 2\ndrag 400 " +
                exitY + " " + exitAt + " 300\nwait 100\ndump exit.json\nmove 400 " + newGameY +
                "\nframes 2\ndrag 400 " + newGameY + " " + newGameAt + " 300\nwait 100\n" +
                "dump newgame.json\n"),
            0)
      << m_errors;
  const std::string before = Dump("before"), exit = Dump("exit"), newGame = Dump("newgame");
  EXPECT_EQ(DumpField(exit, "screens"), "[1]");
  EXPECT_NE(Board(before), Board(exit));
  EXPECT_EQ(DumpField(newGame, "screens"), "[1]");
  EXPECT_NE(Board(exit), Board(newGame));
}

// Random boards: a run on the virtual clock repeats its boards; the dump names the seed of the
// board in play, and --seed plays that board again or another one.
TEST_F(PlayerPlay, RandomBoardsComeFromTheSeedTheDumpNames) {
  FirstRun();
  const std::string script = kRelaxed + "dump game.json\n";
  ASSERT_EQ(Run(script), 0) << m_errors;
  const std::string plain = Dump("game");
  ASSERT_EQ(Run(script), 0) << m_errors;
  EXPECT_EQ(Board(plain), Board(Dump("game")));
  const std::string seed = DumpField(plain, "seed");
  ASSERT_NE(seed, "(missing)");
  ASSERT_EQ(Run(script, "--seed " + seed), 0) << m_errors;
  EXPECT_EQ(Board(plain), Board(Dump("game")));
  const std::string other = std::to_string(std::stoul(seed) + 1);
  ASSERT_EQ(Run(script, "--seed " + other), 0) << m_errors;
  EXPECT_EQ(DumpField(Dump("game"), "seed"), other);
  EXPECT_NE(Board(plain), Board(Dump("game")));
  // The title's idle board names no seed; a bad one is a bad command line.
  ASSERT_EQ(Run("wait 3300\ndump idle.json\n", "--seed 7"), 0) << m_errors;
  EXPECT_EQ(DumpField(Dump("idle"), "seed"), "(missing)");
  for (const char* bad : {"x", "-1", "4294967296", ""}) {
    EXPECT_EQ(Run("quit\n", std::string("--seed ") + bad), 2) << bad;
  }
}

// A first run beside a saved game (a new user of a portable copy, a player who removed the
// first-run marker to see the introduction again): the introduction comes, and the saved
// progress, unlocks, awards and high scores stay, in the game and in its files.
TEST_F(PlayerPlay, AFirstRunKeepsTheSavedGame) {
  FirstRun();
  GameStateRecord record = Saved();
  record.groupCompleted[0][0] = 1;
  record.groupCompleted[0][1] = 1;
  record.allClear[0][3] = 1;
  record.furthestLevel[0] = 24;
  record.bonus3d = 1;
  Save(record);
  WriteText(m_root / "game/resources/hiscoreuser.dat", std::string("\x39\x30\0\0", 4));
  fs::remove_all(m_root / "config");
  fs::create_directories(m_root / "config");
  ASSERT_EQ(Run("frames 2\ndump first.json\nwait 3300\nquit\n"), 0) << m_errors;
  const std::string first = Dump("first");
  EXPECT_EQ(DumpField(first, "first_run"), "true");
  EXPECT_NE(first.find("\"groups\": [[1,1,0],[0,0,0]"), std::string::npos) << first;
  const GameStateRecord after = Saved();
  EXPECT_EQ(after.groupCompleted[0][1], 1);
  EXPECT_EQ(after.allClear[0][3], 1);
  EXPECT_EQ(after.furthestLevel[0], 24);
  EXPECT_EQ(after.bonus3d, 1);
  EXPECT_EQ(after.reserved, 1);
  EXPECT_EQ(ReadText(m_root / "game/resources/hiscoreuser.dat").substr(0, 4),
            std::string("\x39\x30\0\0", 4));
}

// A random game's score is its type's high score when higher, whether the clock ran out or the
// player ended the game from the pause page; End Game is there in random games only.
TEST_F(PlayerPlay, RandomGameScoresAreKeptWhenTheClockRunsOutOrThePlayerEndsTheGame) {
  FirstRun();
  const std::string pause = "key ESC\nwait 300\n";
  ASSERT_EQ(Run("wait 3300\n" + pause + "dump idle_pause.json\n" + Click("paused", 1) +
                    Click("main_buttons", 1) + Click("newgame", 3) + Click("startsimple", 3) +
                    "wait 30000\ndump out.json\n",
                "--frame-ms 25"),
            0)
      << m_errors;
  EXPECT_FALSE(Shown(TopButton(Dump("idle_pause"), 3, "PAUSED")));
  const std::string out = Dump("out");
  ASSERT_EQ(DumpField(out, "screens"), "[1, 8]");
  const std::string timedScore = DumpField(out, "score");
  ASSERT_GT(std::stoll(timedScore), 0);
  EXPECT_EQ(DumpField(out, "level_hiscore"), timedScore);
  EXPECT_EQ(Word(m_root / "game/resources/hiscoreuser.dat", 145), std::stoll(timedScore));

  ASSERT_EQ(Run(kRelaxed + "wait 3000\n" + pause + "dump paused.json\n" + Click("paused", 3) +
                "dump ended.json\n"),
            0)
      << m_errors;
  EXPECT_TRUE(Shown(TopButton(Dump("paused"), 3, "PAUSED")));
  const std::string ended = Dump("ended");
  ASSERT_EQ(DumpField(ended, "screens"), "[1, 9]");
  EXPECT_TRUE(Shown(TopButton(ended, 1, "ENDED")));
  const std::string relaxedScore = DumpField(ended, "score");
  ASSERT_GT(std::stoll(relaxedScore), 0);
  EXPECT_EQ(DumpField(ended, "level_hiscore"), relaxedScore);
  EXPECT_EQ(Word(m_root / "game/resources/hiscoreuser.dat", 144), std::stoll(relaxedScore));
  // The timed game's high score is still there.
  EXPECT_EQ(Word(m_root / "game/resources/hiscoreuser.dat", 145), std::stoll(timedScore));
}

// Keys pressed and let go between two frames still count: Escape pauses a game, C opens the
// console. F11 and Alt+Enter switch between the window and full screen, and the Enter does not
// also press the focused button.
TEST_F(PlayerPlay, KeyTapsCountAndF11OrAltEnterSwitchTheDisplayMode) {
  FirstRun();
  ASSERT_EQ(Run(kRelaxed + "keydown ESC\nkeyup ESC\nwait 300\ndump paused.json\n" +
                    Click("paused", 1) + "keydown C\nkeyup C\nwait 600\ndump console.json\n" +
                    "key C\nwait 600\nkey F11\nframes 2\ndump full.json\nkeydown ALT\n" +
                    "key ENTER\nkeyup ALT\nframes 2\ndump window.json\n",
                "--windowed"),
            0)
      << m_errors;
  EXPECT_NE(TopButton(Dump("paused"), 1, "PAUSED"), "");
  EXPECT_NE(Dump("console").find("\"console\": {\"shown\": true"), std::string::npos);
  EXPECT_EQ(DumpField(Dump("full"), "windowed"), "false");
  const std::string window = Dump("window");
  EXPECT_EQ(DumpField(window, "windowed"), "true");
  EXPECT_EQ(DumpField(window, "screens"), "[1]");
}

// The game's own pointer goes from the picture when the focus leaves the window (the system's is
// back over it), and comes back with the focus.
TEST_F(PlayerPlay, TheGamePointerIsNotLeftPaintedWhenTheFocusLeaves) {
  FirstRun();
  ASSERT_EQ(Run("wait 3300\nmove 400 300\nframes 3\ndump on.json\nshot on.png\n"
                "focus off\nframes 1\ndump off.json\nshot off.png\nfocus on\nframes 3\ndump back.json\n",
                "--renderer d3d"),
            0)
      << m_errors;
  EXPECT_EQ(DumpField(Dump("on"), "cursor"), "{\"system\": false");
  EXPECT_NE(Dump("off").find("\"cursor\": {\"system\": true, \"game\": false}"), std::string::npos)
      << Dump("off");
  EXPECT_TRUE(ReadText(m_root / "on.png") != ReadText(m_root / "off.png"));
  EXPECT_NE(Dump("back").find("\"game\": true}"), std::string::npos);
}

// How to Play has ways back and out on every page: Back, Close and Escape, on the first run as
// from the options.
TEST_F(PlayerPlay, HowToPlayGoesBackAndClosesFromAnyPage) {
  ASSERT_EQ(Run("wait 3300\n" + Click("intro", 1) + "dump second.json\n" + Click("intro1", 2) +
                "dump first.json\n" + Click("intro", 1) + "key ESC\nwait 300\n" +
                "dump closed.json\n" + Click("main_buttons", 2) + Click("options", 6) +
                Click("intro", 1) + "dump from_options.json\n" + Click("intro1", 3) +
                "dump options.json\n"),
            0)
      << m_errors;
  EXPECT_TRUE(Shown(TopButton(Dump("second"), 2, "INTRO1")));
  EXPECT_TRUE(Shown(TopButton(Dump("first"), 1, "INTRO")));
  EXPECT_EQ(TopButton(Dump("first"), 2, "INTRO"), "");  // no page before the first
  EXPECT_EQ(DumpField(Dump("closed"), "screens"), "[1]");
  EXPECT_EQ(DumpField(Dump("from_options"), "screens"), "[1, 2, 4]");
  EXPECT_EQ(DumpField(Dump("options"), "screens"), "[1, 2]");
}

// A failed level's Try Again says which try it starts; Enter presses a result page's way on
// although the page has two buttons; a bonus switch not earned yet says what earns it; the two
// music controls of the options have names of their own.
TEST_F(PlayerPlay, ResultPagesAndTheOptionsSayWhatTheirButtonsDo) {
  FirstRun();
  // A level that only one move clears: the clock runs out without it.
  ASSERT_TRUE(CraftedLevelWrite(m_root / "game" / LevelFileName(0, false)));
  const std::string timedLevel = Click("main_buttons", 1) + Click("newgame", 7) +
                                 Click("startsimple", 1) + Click("start", 1);
  ASSERT_EQ(Run("wait 3300\n" + timedLevel + "wait 65000\ndump fail1.json\nkey ENTER\nwait 300\n" +
                    Click("start", 1) + "wait 65000\ndump fail2.json\n",
                "--frame-ms 25"),
            0)
      << m_errors;
  EXPECT_EQ(Caption(Dump("fail1"), 1, "FAILTIME"), "\"Try Again (try 2 of 3)\"");
  EXPECT_EQ(Caption(Dump("fail2"), 1, "FAILTIME"), "\"Try Again (last try)\"");

  const std::string targetLevel = Click("main_buttons", 1) + Click("newgame", 5) +
                                  Click("startsimple", 1) + Click("start", 1);
  ASSERT_EQ(Run("wait 3300\n" + targetLevel + "move 232 309\nframes 2\ndrag 232 309 232 259 300\n" +
                "wait 3000\ndump completed.json\nkey ENTER\nwait 300\ndump next.json\n"),
            0)
      << m_errors;
  ASSERT_EQ(DumpField(Dump("completed"), "screens"), "[1, 9]");
  EXPECT_EQ(DumpField(Dump("next"), "screens"), "[1, 10]");

  ASSERT_EQ(Run("wait 3300\n" + Click("main_buttons", 2) + "dump options.json\n" +
                Click("options", 31) + "dump locked.json\n"),
            0)
      << m_errors;
  const std::string options = Dump("options"), locked = Dump("locked");
  EXPECT_EQ(Caption(options, 15, "OPTIONS"), "\"Music Volume: 100%\"");
  EXPECT_EQ(Caption(options, 18, "OPTIONS"), "\"Effects Volume: 100%\"");
  EXPECT_EQ(DumpField(locked, "screens"), "[1, 2, 11]");
  EXPECT_TRUE(Shown(TopButton(locked, 3, "BONUSLOCKED")));
  EXPECT_FALSE(Shown(TopButton(locked, 2, "BONUSLOCKED")));
  EXPECT_FALSE(Shown(TopButton(locked, 4, "BONUSLOCKED")));
}
}  // namespace
