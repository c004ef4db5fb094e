// The prepared levels: every source reads and matches the built level file and names, the designs
// rise in difficulty, and every stored solution completes its level through the real rules (the
// all-clear ones with only static blocks left, which doubles the score and sets the level's flag).
#include <gtest/gtest.h>
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // getpid, fork

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/screen.h"
#include "game/board.h"
#include "game/level_file.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "level_play.h"
#include "level_text.h"

namespace {
const std::string kSources = std::string(VEXEL_SOURCE_DIR) + "/data/levels";

struct LevelCase {
  int level;
  bool small;
  std::string stem;
};

std::vector<LevelCase> AllLevels() {
  std::vector<LevelCase> levels;
  for (int small = 0; small < 2; ++small)
    for (int level = 0; level < kLevelsPerBoard; ++level)
      levels.push_back({level, small != 0, LevelStem(level, small != 0)});
  return levels;
}

LevelSource ReadSource(const LevelCase& c) {
  LevelSource source;
  std::string error;
  EXPECT_TRUE(LevelSourceRead(kSources + "/" + c.stem + ".level", c.small, source, error)) << error;
  return source;
}

// Tiles of each kind code in play.
std::vector<int> KindCounts(const LevelSource& source) {
  std::vector<int> counts(kTileKindCount, 0);
  for (const std::string& row : source.rows)
    for (char c : row) ++counts[LevelKindOfChar(c)];
  return counts;
}

std::string WriteTemp(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tumbrix_levels_" + std::to_string(getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// A private game folder holding the built levels and their names: playing a level to its end saves
// progress and high scores, which must never land in the build's own game folder (other tests copy
// it while they run, and `make run` would start with a test's progress).
std::string PrivateLevelFolder() {
  namespace fs = std::filesystem;
  static std::string folder;
  if (!folder.empty()) return folder;
  fs::path root = fs::path(testing::TempDir()) /
                  ("tumbrix2_levels_" + std::to_string(static_cast<long>(getpid())));
  fs::create_directories(root / "resources");
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(VEXEL_GAME_DIR) / "resources")) {
    std::string name = entry.path().filename().string();
    bool wanted = entry.path().extension() == ".dat" && name != "gamestate.dat" &&
                  name != "hiscoreuser.dat";
    if (!wanted && name != "levelnames.txt") continue;
    std::error_code ignored;  // a file another test renames away meanwhile is simply left out
    fs::copy_file(entry.path(), root / "resources" / name, fs::copy_options::overwrite_existing,
                  ignored);
  }
  folder = root.string();
  return folder;
}
}  // namespace

TEST(LevelText, FaultySourcesAndSolutionsAreRefusedWithTheirLine) {
  const std::string row(12, 'a');
  std::string nine;
  for (int j = 0; j < 9; ++j) nine += row + "\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // part of the error, empty when the source is good
  } cases[] = {
      {"good", "# c\nname Warm Up\n" + nine, ""},
      {"CR LF line ends", "name Warm Up\r\n" + nine, ""},
      {"no name", nine, "no name line"},
      {"short row", "name X\n" + nine.substr(0, nine.size() - 2) + "\n", ":10: a board row needs 12"},
      {"bad letter", "name X\nz" + nine.substr(1), ":2: 'z' is no tile"},
      {"eight rows", "name X\n" + nine.substr(13), "8 board rows, 9 needed"},
      {"ten rows", "name X\n" + nine + row + "\n", ":11: more than 9 board rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelSource source;
    std::string error;
    bool ok = LevelSourceRead(WriteTemp("case.level", c.text), false, source, error);
    EXPECT_EQ(ok, std::string(c.message).empty()) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    if (ok) {
      EXPECT_EQ(source.name, "Warm Up");
      EXPECT_EQ(source.rows.size(), 9u);
    }
  }
  LevelSource missing;
  std::string error;
  EXPECT_FALSE(LevelSourceRead("/nonexistent/01_0.level", false, missing, error));

  struct MoveCase {
    const char* token;
    bool small;
    bool ok;
  } moves[] = {{"r0+", false, true}, {"c11-", false, true}, {"r8-", false, true},
               {"r9+", false, false}, {"r11+", true, true}, {"c15+", true, true},
               {"c16+", true, false}, {"c12+", false, false}, {"x1+", false, false},
               {"r1", false, false},  {"r+", false, false},  {"r1x+", false, false}};
  for (const MoveCase& m : moves) {
    LevelMove move{};
    EXPECT_EQ(LevelMoveParse(m.token, m.small, move), m.ok) << m.token;
    if (m.ok) {
      EXPECT_EQ(LevelMoveText(move), m.token);
    }
  }
  LevelSolution solution;
  EXPECT_TRUE(LevelSolutionRead(WriteTemp("a.moves", "# x\ntarget r1+ c2-\nallclear\n"), false,
                                solution, error)) << error;
  EXPECT_EQ(solution.target.size(), 2u);
  EXPECT_TRUE(solution.hasAllClear);
  EXPECT_FALSE(LevelSolutionRead(WriteTemp("b.moves", "allclear r1+\n"), false, solution, error));
  EXPECT_FALSE(LevelSolutionRead(WriteTemp("c.moves", "target r1+ r99+\n"), false, solution, error));
  EXPECT_NE(error.find(":1: bad move \"r99+\""), std::string::npos) << error;
}

TEST(Levels, BuiltFilesAndNamesMatchTheSources) {
  GameSetDataFolder(VEXEL_GAME_DIR);
  ProgressReadLevelNames();
  int index = 0;
  for (const LevelCase& c : AllLevels()) {
    SCOPED_TRACE(c.stem);
    LevelSource source = ReadSource(c);
    BoardCell expected[kBoardCells], built[kBoardCells];
    LevelSourceToCells(source, expected);
    std::string path = std::string(VEXEL_GAME_DIR) + "/" + LevelFileName(c.level, c.small);
    ASSERT_EQ(LevelFileRead(path.c_str(), built), kBoardCells);
    for (int i = 0; i < kBoardCells; ++i) {
      ASSERT_EQ(built[i].kind, expected[i].kind) << "cell " << i;
      ASSERT_EQ(built[i].dyingCounter, 0);
      ASSERT_EQ(built[i].falling, 0u);
    }
    const char* name = ProgressLevelName(index++);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), "\"" + source.name + "\"");
  }
  ProgressFreeLevelNames();
  GameSetDataFolder("");
}

// Every kind on a board has at least three tiles (a full clear is possible), and each group has
// more static blocks than the one before. How hard the levels play is measured by the difficulty
// meter (levels_meter_test): the boards sit where their measured share fits, so the wildcards and
// arrows of a group no longer follow the design parameters group by group.
TEST(Levels, DesignsAllowAFullClearAndGroupsHaveMoreWalls) {
  for (int small = 0; small < 2; ++small) {
    double statics[3] = {};
    for (const LevelCase& c : AllLevels()) {
      if (c.small != (small != 0)) continue;
      SCOPED_TRACE(c.stem);
      std::vector<int> counts = KindCounts(ReadSource(c));
      for (int kind = 0; kind < kOrdinaryKindCount; ++kind) {
        EXPECT_TRUE(counts[kind] == 0 || counts[kind] >= 3) << "kind " << kind;
      }
      statics[c.level / 12] += counts[StaticBlock];
    }
    for (int group = 1; group < 3; ++group) {
      EXPECT_GT(statics[group], statics[group - 1]) << "group " << group;
    }
  }
}

// A level played from a private copy of its file leaves no copy behind once the process ends.
TEST(Levels, PlayingLeavesNoCopyBehind) {
  pid_t child = fork();
  if (child == 0) {
    ScreenSetFactory([](int) -> CScreen* { return nullptr; });
    std::exit(PlayBegin(PrivateLevelFolder().c_str(), 0, false, 16) ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() /
                                       ("tumbrix_play_" + std::to_string(child))));
}

// The level tools run the rules without result screens, so the rules go on after the level
// ends and end it again over the board the first end emptied: the first end is the verdict.
TEST(Levels, WithoutResultScreensTheFirstLevelEndIsTheVerdict) {
  ScreenSetFactory([](int) -> CScreen* { return nullptr; });
  LevelSolution solution;
  std::string error;
  ASSERT_TRUE(LevelSolutionRead(kSources + "/01_0.moves", false, solution, error)) << error;
  ASSERT_TRUE(PlayBegin(PrivateLevelFolder().c_str(), 0, false, 16));
  for (const LevelMove& move : solution.target) PlayMove(move);
  const PlayStatus& status = PlayGetStatus();
  EXPECT_TRUE(status.ended);
  EXPECT_GE(status.score, status.target);
  EXPECT_FALSE(status.allClear) << "the stored target solution leaves tiles";
  ScreenSetFactory(nullptr);
  ScreenDestroyAll();
  GameSetDataFolder("");
}

// The game's frame time under the harness is 15 ms; the solutions must not hang on that, so they
// are also played at 16 ms.
TEST(Levels, StoredSolutionsCompleteTheirLevels) {
  for (uint32_t frameMs : {15u, 16u}) {
  SCOPED_TRACE("frame time " + std::to_string(frameMs));
  int allClears = 0;
  for (const LevelCase& c : AllLevels()) {
    SCOPED_TRACE(c.stem);
    LevelSolution solution;
    std::string error;
    ASSERT_TRUE(LevelSolutionRead(kSources + "/" + c.stem + ".moves", c.small, solution, error))
        << error;
    for (int clear = 0; clear < (solution.hasAllClear ? 2 : 1); ++clear) {
      SCOPED_TRACE(clear ? "all clear" : "target");
      const std::vector<LevelMove>& moves = clear ? solution.allClear : solution.target;
      ASSERT_TRUE(PlayBegin(PrivateLevelFolder().c_str(), c.level, c.small, frameMs));
      EXPECT_EQ(PlayGetStatus().score, 0) << "the board clears at the start";
      EXPECT_GT(PlayGetStatus().target, 0);
      for (size_t n = 0; n < moves.size(); ++n) {
        ASSERT_FALSE(PlayGetStatus().ended) << "the level ended before move " << n + 1;
        PlayMove(moves[n]);
      }
      const PlayStatus& status = PlayGetStatus();
      ASSERT_TRUE(status.ended);
      EXPECT_GE(status.score, status.target);
      // The game's own verdict: the completion screen, and the all-clear doubling and flag.
      EXPECT_EQ(ScreenCurrentId(), SCREEN_COMPLETED);
      int flag = ProgressRecord().allClear[c.small ? 1 : 0][c.level];
      EXPECT_EQ(flag, status.allClear ? 1 : 0);
      EXPECT_EQ(GameGet().score, status.allClear ? 2 * status.score : status.score);
      if (clear) {
        EXPECT_TRUE(status.allClear);
        ++allClears;
      }
    }
  }
  EXPECT_GE(allClears * 3, 2 * kLevelsPerBoard) << "a third of the levels store an all clear";
  }
  ScreenDestroyAll();
  GameSetDataFolder("");
}
