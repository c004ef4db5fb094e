// End-to-end: every prepared level's stored solutions played through the real executable,
// headless, as a player gets them. Each run starts from a progress record that opens the level's
// group (the groups before it completed, the level the group's furthest), goes New Game, Target
// Levels of the board size, the group's difficulty and the level start card's Start, then makes
// the moves as mouse drags (a sample also by the keyboard and by the gamepad). It checks the
// completion screen, the score the level tools foretell for the same moves (the game and the tools
// share one rules engine, so the two must be equal), and for an all-clear line the doubled score
// and the level's all-clear flag. Every run is a test of its own, so that ctest -j spreads them.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/progress.h"
#include "level_play.h"
#include "level_script.h"
#include "level_text.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
const std::string kSources = std::string(VEXEL_SOURCE_DIR) + "/data/levels";

struct LevelRun {
  int level;  // 0..35
  bool small;
  bool allClear;
  LevelScriptInput input;
};

std::string RunName(const LevelRun& run) {
  static const char* const kInputs[] = {"drags", "keys", "pad"};
  return "l" + LevelStem(run.level, run.small) + (run.allClear ? "_allclear_" : "_target_") +
         kInputs[run.input];
}

void PrintTo(const LevelRun& run, std::ostream* out) { *out << RunName(run); }

// Every level's target line and, where there is one, its all-clear line, by drags; a sample of
// target lines by keys and by pad (a level of each group, on both boards).
std::vector<LevelRun> AllRuns() {
  std::vector<LevelRun> runs;
  for (int small = 0; small < 2; ++small) {
    for (int level = 0; level < kLevelsPerBoard; ++level) {
      runs.push_back({level, small != 0, false, LEVEL_INPUT_MOUSE});
      LevelSolution solution;
      std::string error;
      if (LevelSolutionRead(kSources + "/" + LevelStem(level, small != 0) + ".moves", small != 0,
                            solution, error) &&
          solution.hasAllClear) {
        runs.push_back({level, small != 0, true, LEVEL_INPUT_MOUSE});
      }
    }
  }
  const LevelRun sample[] = {{1, false, false, LEVEL_INPUT_KEYS}, {17, true, false, LEVEL_INPUT_KEYS},
                             {33, false, false, LEVEL_INPUT_KEYS}, {6, true, false, LEVEL_INPUT_PAD},
                             {20, false, false, LEVEL_INPUT_PAD},  {29, true, false, LEVEL_INPUT_PAD}};
  runs.insert(runs.end(), std::begin(sample), std::end(sample));
  return runs;
}

// The pointer rests on a button for two frames before the click; the next screen slides in after.
std::string Click(const std::string& layout, int id) {
  std::string at = ButtonSpot(VEXEL_GAME_DIR, layout, id);
  return "move " + at + "\nframes 2\nclick " + at + "\nframes 20\n";
}

// From the title to the level start card and its Start, with the mouse or with the focus ring
// (keys: Tab to New Game, the arrows to Target Levels of the board, the difficulty; the pad the
// same with its d-pad and A). The small board's choices show with its bonus on.
std::string ToLevel(const LevelRun& run) {
  const int group = run.level / 12;
  if (run.input == LEVEL_INPUT_MOUSE) {
    return "wait 3300\n" + Click("main_buttons", 1) + Click("newgame_bonus", run.small ? 6 : 5) +
           Click("startsimple", group + 1) + "dump start.json\n" + Click("start", 1);
  }
  const bool pad = run.input == LEVEL_INPUT_PAD;
  const std::string next = pad ? "pad down\n" : "key TAB\n";
  const std::string down = pad ? "pad down\n" : "key DOWN\n";
  const std::string right = pad ? "pad right\n" : "key RIGHT\n";
  const std::string press = pad ? "pad a\n" : "key ENTER\n";
  std::string script = "wait 3300\n" + next + press + "frames 30\n" + down + down;
  if (run.small) script += right;
  script += press + "frames 30\n";
  for (int i = 0; i < group; ++i) script += down;
  return script + press + "frames 30\ndump start.json\n" + press + "frames 30\n";
}

class StoredSolutions : public testing::TestWithParam<LevelRun> {
 protected:
  void SetUp() override {
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_solutions_" + std::to_string(getpid()) + "_" + RunName(GetParam()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;  // the first run, with the introduction
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }
  int Run(const std::string& script) {
    return GameRun(m_root, GameScript(m_root, ++m_runs, script), &m_errors);
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

TEST_P(StoredSolutions, CompleteTheLevelInTheGameWithTheScoreTheToolsForetell) {
  const LevelRun& run = GetParam();
  const int combination = run.small ? 1 : 0;
  GameStateRecord record = SavedRecordRead(m_root / "game");
  for (int g = 0; g < 3; ++g) record.groupCompleted[combination][g] = g < run.level / 12 ? 1 : 0;
  record.furthestLevel[combination] = run.level;
  record.bonusSmall = 1;
  ASSERT_TRUE(SavedRecordWrite(m_root / "game", record));

  std::string script, error;
  ASSERT_TRUE(LevelScriptMake(kSources, VEXEL_GAME_DIR, run.level, run.small, run.allClear,
                              ToLevel(run), script, error, run.input))
      << error;
  const PlayStatus foretold = PlayGetStatus();
  const int32_t foretoldScore = foretold.allClear ? 2 * foretold.score : foretold.score;
  ASSERT_EQ(Run(script + "dump done.json\n"), 0) << m_errors;

  const std::string start = ReadText(m_root / "start.json");
  ASSERT_EQ(DumpField(start, "screens"), "[1, 10]") << "the level start card";
  ASSERT_EQ(DumpField(start, "level"), std::to_string(run.level));
  const std::string done = ReadText(m_root / "done.json");
  const int score = std::atoi(DumpField(done, "score").c_str());
  const int target = std::atoi(DumpField(done, "target").c_str());
  std::cout << "in-game " << RunName(GetParam()) << " score " << score << " target " << target
            << " tools " << foretoldScore << "\n";
  EXPECT_EQ(DumpField(done, "screens"), "[1, 9]") << "the completion screen";
  EXPECT_EQ(target, foretold.target);
  EXPECT_EQ(score, foretoldScore) << "the game and the tools play the same rules";
  EXPECT_GE(score, run.allClear ? 2 * target : target);
  if (run.allClear) {
    EXPECT_TRUE(foretold.allClear);
    EXPECT_EQ(SavedRecordRead(m_root / "game").allClear[combination][run.level], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredSolutions, testing::ValuesIn(AllRuns()),
                         [](const testing::TestParamInfo<LevelRun>& info) {
                           return RunName(info.param);
                         });
}  // namespace
