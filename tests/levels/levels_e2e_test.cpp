// End-to-end: a level of each group played through the real executable, headless, from the menu
// to the level start card and on to the completion screen, with the drags of its stored solution.
#include <gtest/gtest.h>
#include <unistd.h>    // getpid

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/progress.h"
#include "level_script.h"
#include "level_text.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// The pointer rests on a button for two frames before the click; the next screen slides in after.
std::string Click(int x, int y) {
  std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nframes 2\nclick " + at + "\nframes 20\n";
}

// Centres of the menu buttons of the generated layouts: new game, target levels on the normal
// board, the three difficulties, and the level start card's start.
const std::string kToTargetGames = "wait 3300\n" + Click(54, 92) + Click(400, 286);
const std::string kDifficulty[3] = {Click(400, 174), Click(400, 262), Click(400, 350)};
const std::string kStart = Click(400, 376);

class LevelPlaythrough : public testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::path(testing::TempDir()) / ("tumbrix2_levels_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    // The script maker plays the level in this process and saves what it plays: it gets a folder
    // of its own, so it neither touches the build's game folder nor the progress set up here.
    fs::create_directories(m_root / "maker" / "resources");
    for (const fs::directory_entry& file : fs::directory_iterator(m_root / "game" / "resources")) {
      std::error_code ignored;
      fs::copy_file(file.path(), m_root / "maker" / "resources" / file.path().filename(), ignored);
    }
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }

  int Run(const std::string& scriptText) {
    return GameRun(m_root, GameScript(m_root, ++m_runs, scriptText), &m_errors);
  }

  GameStateRecord SavedRecord() {
    std::string bytes = ReadText(m_root / "game/resources/gamestate.dat");
    GameStateRecord record{};
    ProgressRecordDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record);
    return record;
  }
  void SaveRecord(const GameStateRecord& record) {
    uint8_t bytes[388];
    ProgressRecordEncode(record, bytes);
    std::ofstream(m_root / "game/resources/gamestate.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};
}  // namespace

TEST_F(LevelPlaythrough, ALevelOfEachGroupIsCompletedWithItsStoredSolution) {
  struct Case {
    int level;
    bool allClear;
  } cases[] = {{0, true}, {12, false}, {24, false}};
  const std::string sources = std::string(VEXEL_SOURCE_DIR) + "/data/levels";
  ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;  // the first run, with the introduction
  for (const Case& c : cases) {
    SCOPED_TRACE(LevelStem(c.level, false));
    // The group before is completed and the level is the group's furthest.
    GameStateRecord record = SavedRecord();
    int group = c.level / 12;
    for (int g = 0; g < 3; ++g) record.groupCompleted[0][g] = g < group ? 1 : 0;
    record.furthestLevel[0] = c.level;
    SaveRecord(record);
    std::string script, error;
    ASSERT_TRUE(LevelScriptMake(sources, (m_root / "maker").string().c_str(), c.level, false, c.allClear,
                                kToTargetGames + kDifficulty[group] + "dump start.json\n" + kStart,
                                script, error))
        << error;
    ASSERT_EQ(Run(script + "dump done.json\n"), 0) << m_errors;
    std::string start = ReadText(m_root / "start.json");
    EXPECT_EQ(DumpField(start, "screens"), "[1, 10]") << "the level start card";
    EXPECT_EQ(DumpField(start, "level"), std::to_string(c.level));
    std::string done = ReadText(m_root / "done.json");
    EXPECT_EQ(DumpField(done, "screens"), "[1, 9]") << "the completion screen";
    int score = std::atoi(DumpField(done, "score").c_str());
    int target = std::atoi(DumpField(done, "target").c_str());
    EXPECT_GT(target, 0);
    EXPECT_GE(score, c.allClear ? 2 * target : target);
    EXPECT_EQ(SavedRecord().allClear[0][c.level], c.allClear ? 1 : 0);
  }
}
