// End-to-end: the real executable, headless, played as a player goes through it: the end of each
// group of levels with its messages (group done, bonus, award) up to the next level's start card,
// and the way back from the difficulty screen and the level select by button and by Escape.
// Buttons are clicked where the game folder's own layouts put them.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdio>   // snprintf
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

// A level of static blocks with seven 3 x 3 squares of tiles, one of each emotion: every square
// is a group of six runs, so the level's start clears them all with combo bonuses that score
// past the target of any level. The board is then down to its blocks, an all-clear, and no group
// can form any more: the level ends without a move.
void WriteCraftedLevel(const fs::path& gameFolder, int level) {
  BoardCell cells[kBoardCells] = {};
  for (BoardCell& cell : cells) {
    cell.kind = StaticBlock;
    cell.mark = 2;
  }
  for (int kind = 0; kind < 7; ++kind) {
    const int left = 3 * (kind % 4), top = 3 * (kind / 4);
    for (int column = left; column < left + 3; ++column) {
      for (int row = top; row < top + 3; ++row) cells[column * kBoardStore + row].kind = kind;
    }
  }
  ASSERT_TRUE(LevelFileWrite((gameFolder / LevelFileName(level, false)).c_str(), cells));
}

// A line of the dump's "buttons" list: the button of that id and layout on the top layer.
std::string TopButton(const std::string& dump, int id, const std::string& layout) {
  std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"RESOURCES/" + layout +
                    ".BUT\", \"layer\": 0,";
  size_t at = dump.find(key);
  if (at == std::string::npos) return "";
  return dump.substr(at, dump.find('}', at) - at + 1);
}

// The caption of a button of that id and layout on that layer, quoted as the dump has it.
std::string ButtonText(const std::string& dump, int id, const std::string& layout, int layer) {
  std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"RESOURCES/" + layout +
                    ".BUT\", \"layer\": " + std::to_string(layer) + ",";
  size_t at = dump.find(key);
  if (at == std::string::npos) return "(missing)";
  std::string line = dump.substr(at, dump.find('}', at) - at);
  at = line.find("\"text\": ");
  return at == std::string::npos ? "(none)" : line.substr(at + 8);
}

class PlayerFlow : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_player_" + name + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;  // the first run, with its introduction
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }

  int Run(const std::string& scriptText, const std::string& options = "") {
    return GameRun(m_root, options + " " + GameScript(m_root, ++m_runs, scriptText), &m_errors);
  }

  GameStateRecord Saved() { return SavedRecordRead(m_root / "game"); }
  void Save(const GameStateRecord& record) { ASSERT_TRUE(SavedRecordWrite(m_root / "game", record)); }
  std::string Dump(const std::string& name) { return ReadText(m_root / (name + ".json")); }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

// The last level of a group, played to its end in a target game, untimed or timed, with or
// without an award won by its all-clear.
struct GroupEnd {
  const char* name;
  int level;   // 11, 23 or 35
  bool timed;
  bool award;  // the all-clear is the ninth
  bool groupDoneBefore;  // no group message, only the award (when won)
};

void PrintTo(const GroupEnd& end, std::ostream* out) { *out << end.name; }

class GroupEnds : public PlayerFlow, public testing::WithParamInterface<GroupEnd> {};

TEST_P(GroupEnds, EveryMessageIsAnsweredAndTheNextLevelStarts) {
  const GroupEnd& c = GetParam();
  const int group = c.level / 12;
  const int combination = c.timed ? 2 : 0;  // normal board
  GameStateRecord record = Saved();
  record.furthestLevel[0] = c.level;
  for (int easier = 0; easier < group; ++easier) {
    record.groupCompleted[0][easier] = 1;
    record.groupCompleted[combination][easier] = 1;
  }
  if (c.groupDoneBefore) record.groupCompleted[combination][group] = 1;
  if (c.award) {
    for (int level = 0; level < 8; ++level) record.allClear[0][level] = 1;
  }
  Save(record);
  WriteCraftedLevel(m_root / "game", c.level);

  std::string script = "wait 3300\n" + Click("main_buttons", 1) +
                       Click("newgame", c.timed ? 7 : 5) + Click("startsimple", group + 1);
  // A group done untimed opens the level select (timed games choose by the untimed groups too).
  if (c.groupDoneBefore && !c.timed) script += Click("levelselect", 31 + c.level % 12);
  script += "wait 3000\n" + Click("start", 1) + "wait 2000\n" +
                       "dump completed.json\n" +
                       Click(c.timed ? "completedhiscoretime" : "completedhiscore", 5);
  // Every message gets its answer in turn (at most the group message and the award).
  for (int message = 0; message < 3; ++message) {
    script += "dump message" + std::to_string(message) + ".json\n" +
              Click("wonaward", 1);  // every message's button 1 sits at the same place
  }
  script += "wait 3000\ndump after.json\n" + Click("start", 1) + "dump playing.json\n";
  ASSERT_EQ(Run(script, "--frame-ms 25"), 0) << m_errors;

  std::string completed = Dump("completed");
  ASSERT_EQ(DumpField(completed, "screens"), "[1, 9]") << completed.substr(0, 400);
  // "New High Score!" and the HUD's high score agree at once.
  char best[16];
  std::snprintf(best, sizeof best, "\"%08d\"", std::atoi(DumpField(completed, "score").c_str()));
  EXPECT_EQ(ButtonText(completed, 32, "MAIN_BUTTONS", 1), best);
  std::vector<std::string> shown;
  for (int message = 0; message < 3; ++message) {
    std::string dump = Dump("message" + std::to_string(message));
    std::string screens = DumpField(dump, "screens");
    if (screens.find("11]") == std::string::npos) break;
    // Only the message on top takes clicks: no other layout shares the top layer.
    size_t at = dump.find("\"layer\": 0,");
    std::string layout = dump.substr(dump.rfind("\"layout\": ", at) + 10);
    layout = layout.substr(0, layout.find(','));
    for (size_t next = at; next != std::string::npos; next = dump.find("\"layer\": 0,", next + 1)) {
      std::string other = dump.substr(dump.rfind("\"layout\": ", next) + 10);
      EXPECT_EQ(other.substr(0, other.find(',')), layout) << "message " << message;
    }
    shown.push_back(layout);
  }
  std::vector<std::string> expected;
  if (!c.groupDoneBefore) {
    const char* bonus[3] = {"SKILLCOMPLETED_B3D", "SKILLCOMPLETED_BGRAV", "SKILLCOMPLETED_BSMALL"};
    expected.push_back(std::string("\"RESOURCES/") + bonus[group] + ".BUT\"");
  }
  if (c.award) expected.push_back("\"RESOURCES/WONAWARD.BUT\"");
  EXPECT_EQ(shown, expected);

  std::string after = Dump("after");
  std::string playing = Dump("playing");
  if (c.level == 35) {
    // After the last level the idle board is back behind the menu.
    EXPECT_EQ(DumpField(after, "screens"), "[1]");
    EXPECT_NE(after.find("\"idle\": true"), std::string::npos);
    EXPECT_NE(TopButton(after, 1, "MAIN_BUTTONS"), "") << "the menu takes clicks";
  } else {
    EXPECT_EQ(DumpField(after, "screens"), "[1, 10]");
    EXPECT_NE(TopButton(after, 1, "START"), "") << "the level start card takes clicks";
    EXPECT_EQ(DumpField(playing, "screens"), "[1]");
    EXPECT_NE(playing.find("\"idle\": false, \"level\": " + std::to_string(c.level + 1) + ","),
              std::string::npos)
        << playing.substr(playing.find("\"game\""), 120);
  }
  EXPECT_EQ(Saved().groupCompleted[combination][group], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, GroupEnds,
    testing::Values(GroupEnd{"easy_untimed", 11, false, false, false},
                    GroupEnd{"easy_untimed_award", 11, false, true, false},
                    GroupEnd{"easy_timed", 11, true, false, false},
                    GroupEnd{"easy_timed_award", 11, true, true, false},
                    GroupEnd{"normal_untimed", 23, false, false, false},
                    GroupEnd{"normal_untimed_award", 23, false, true, false},
                    GroupEnd{"normal_timed", 23, true, false, false},
                    GroupEnd{"normal_timed_award", 23, true, true, false},
                    GroupEnd{"hard_untimed", 35, false, false, false},
                    GroupEnd{"hard_untimed_award", 35, false, true, false},
                    GroupEnd{"hard_timed", 35, true, false, false},
                    GroupEnd{"hard_timed_award", 35, true, true, false},
                    GroupEnd{"easy_again_award", 11, false, true, true},
                    GroupEnd{"normal_again_timed_award", 23, true, true, true},
                    GroupEnd{"hard_again_award", 35, true, true, true}),
    [](const testing::TestParamInfo<GroupEnd>& info) { return std::string(info.param.name); });

// Back and Escape on the two setup screens each go back one step.
TEST_F(PlayerFlow, DifficultyAndLevelSelectGoBackByButtonAndByEscape) {
  GameStateRecord record = Saved();
  record.groupCompleted[0][0] = 1;  // easy target levels done: the level select opens
  Save(record);
  const std::string toDifficulty = "wait 3300\n" + Click("main_buttons", 1) + Click("newgame", 5);
  const std::string toSelect = toDifficulty + Click("startsimple", 1);
  struct Case {
    const char* name;
    std::string script;
    const char* screens;  // after going back
  } cases[] = {
      {"difficulty_button", toDifficulty + Click("startsimple", 20), "[1, 5]"},
      {"difficulty_escape", toDifficulty + "key ESC\nwait 300\n", "[1, 5]"},
      {"select_button", toSelect + Click("levelselect", 20), "[1, 6]"},
      {"select_escape", toSelect + "key ESC\nwait 300\n", "[1, 6]"},
      {"select_escape_twice", toSelect + "key ESC\nwait 300\nkey ESC\nwait 300\n", "[1, 5]"},
  };
  for (const Case& c : cases) {
    for (const char* renderer : {"d3d", "ddraw"}) {
      SCOPED_TRACE(std::string(c.name) + " " + renderer);
      ASSERT_EQ(Run(c.script + "dump back.json\n" + Click("newgame", 9) + "dump closed.json\n",
                    std::string("--renderer ") + renderer),
                0)
          << m_errors;
      std::string back = Dump("back");
      EXPECT_EQ(DumpField(back, "screens"), c.screens);
      std::string closed = Dump("closed");
      if (std::string(c.screens) == "[1, 5]") {
        // The new game was never started: cancelling leaves the idle board behind the menu.
        EXPECT_EQ(DumpField(closed, "screens"), "[1]");
        EXPECT_NE(closed.find("\"idle\": true"), std::string::npos);
        EXPECT_NE(TopButton(closed, 1, "MAIN_BUTTONS"), "");
      } else {
        EXPECT_NE(TopButton(back, 1, "STARTSIMPLE"), "") << "the difficulty takes clicks again";
      }
    }
  }
}

// The pages around a game say what is so: the pause of a game without a clock speaks of no
// clock, and a timed game that ran out shows the score it reached, with its one button.
TEST_F(PlayerFlow, PauseAndOutOfTimePagesSayWhatIsSo) {
  auto pause = [](const std::string& name) {
    return "key ESC\nwait 300\ndump " + name + ".json\n" + Click("paused", 1);
  };
  ASSERT_EQ(Run("wait 3300\n" + pause("paused_idle") + Click("main_buttons", 1) +
                    Click("newgame", 3) + Click("startsimple", 3) + "wait 3000\n" +
                    pause("paused_timed") + "wait 30000\ndump out.json\n",
                "--frame-ms 25"),
            0)
      << m_errors;
  EXPECT_EQ(ButtonText(Dump("paused_idle"), 2, "PAUSED", 0),
            "\"The game waits for you. Take a breath.\"");
  EXPECT_EQ(ButtonText(Dump("paused_timed"), 2, "PAUSED", 0),
            "\"The clock has stopped. Take a breath.\"");
  std::string out = Dump("out");
  ASSERT_EQ(DumpField(out, "screens"), "[1, 8]");
  char score[16];
  std::snprintf(score, sizeof score, "\"%08d\"", std::atoi(DumpField(out, "score").c_str()));
  EXPECT_EQ(ButtonText(out, 3, "FAILTIME", 0), score);
  EXPECT_NE(TopButton(out, 2, "FAILTIME").find("\"visible\": true"), std::string::npos);
  EXPECT_NE(TopButton(out, 1, "FAILTIME").find("\"visible\": false"), std::string::npos);
}
}  // namespace
