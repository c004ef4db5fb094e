// The difficulty curve of the prepared levels: the stored curve (data/levels/difficulty.txt, made
// by level_meter) keeps its ordering, and a sample of levels measured again with a few simulated
// players agrees with it, so an edit of a level cannot flatten the curve without the test noticing.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <string>
#include <vector>

#include "app/screen.h"
#include "game/progress.h"
#include "game/rules.h"
#include "level_meter.h"
#include "level_text.h"

namespace {
const std::string kCurve = std::string(VEXEL_SOURCE_DIR) + "/data/levels/difficulty.txt";

// The built level files in a private folder (a played level saves beside its file).
std::string PrivateLevelFolder() {
  namespace fs = std::filesystem;
  fs::path root = fs::path(testing::TempDir()) /
                  ("tumbrix2_meter_" + std::to_string(static_cast<long>(getpid())));
  fs::create_directories(root / "resources");
  for (int small = 0; small < 2; ++small)
    for (int level = 0; level < kLevelsPerBoard; ++level) {
      std::string file = LevelStem(level, small != 0) + ".dat";
      std::error_code ignored;
      fs::copy_file(fs::path(VEXEL_GAME_DIR) / "resources" / file, root / "resources" / file,
                    fs::copy_options::overwrite_existing, ignored);
    }
  return root.string();
}

// A curve that keeps every rule: each board falls by 0.02 per level, from 0.95.
void RisingCurve(double shares[2][36]) {
  for (int b = 0; b < 2; ++b)
    for (int n = 0; n < 36; ++n) shares[b][n] = 0.95 - 0.02 * n - 0.01 * b;
}
}  // namespace

TEST(LevelCurve, RulesFindEveryFlattening) {
  struct Case {
    const char* what;
    int board, level;
    double share;
    size_t broken;        // messages expected
    const char* message;  // part of the last of them
  } cases[] = {
      {"falling curve", 0, 0, 0.95, 0, ""},
      {"a small rise within a group", 0, 5, 0.90, 0, ""},
      {"a rise past the margin", 1, 7, 0.89, 1, "08_1: share 0.890 rises from 0.820"},
      {"a small rise into the next group", 0, 12, 0.76, 0, ""},
      {"the next group starting well above the last level", 0, 24, 0.55, 1,
       "25_0: share 0.550 rises from 0.490"},
      {"a hard first level, and the second one rises from it", 1, 0, 0.45, 2,
       "01_1: share 0.450 is not gentle"},
      {"no row for a level", 0, 30, -1.0, 1, "31_0: no share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double shares[2][36];
    RisingCurve(shares);
    shares[c.board][c.level] = c.share;
    std::vector<std::string> broken = MeterCurveCheck(shares, MeterCurveRules{});
    ASSERT_EQ(broken.size(), c.broken) << (broken.empty() ? "" : broken.front());
    if (c.broken > 0) {
      EXPECT_NE(broken.back().find(c.message), std::string::npos) << broken.back();
    }
  }
  // A flat normal board: the normal group's median is not clearly below the easy group's.
  double shares[2][36];
  RisingCurve(shares);
  for (int n = 0; n < 24; ++n) shares[0][n] = 0.7;
  std::vector<std::string> broken = MeterCurveCheck(shares, MeterCurveRules{});
  ASSERT_EQ(broken.size(), 1u) << (broken.empty() ? "" : broken.front());
  EXPECT_NE(broken[0].find("normal board: group 2's median 0.700 is not clearly below 0.700"),
            std::string::npos) << broken[0];
}

TEST(LevelCurve, StoredCurveIsReadAndFaultyRowsRefused) {
  std::string dir = testing::TempDir();
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"# c\n01_0 0.950\r\n36_1 0.000\n", true}, {"01_0 1.5\n", false},
               {"37_0 0.5\n", false},  {"01_2 0.5\n", false}, {"01_0 0.5 x\n", false},
               {"01_0\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = dir + "/curve_" + std::to_string(getpid()) + ".txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(c.text, file);
    std::fclose(file);
    double shares[2][36];
    std::string error;
    EXPECT_EQ(MeterCurveRead(path, shares, error), c.ok) << error;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(shares[0][0], 0.95);
      EXPECT_DOUBLE_EQ(shares[1][35], 0.0);
      EXPECT_DOUBLE_EQ(shares[0][1], -1.0);
    }
  }
  double shares[2][36];
  std::string error;
  EXPECT_FALSE(MeterCurveRead("/nonexistent/difficulty.txt", shares, error));
}

TEST(LevelCurve, StoredCurveRisesAndASampleMeasuresAlike) {
  double stored[2][36];
  std::string error;
  ASSERT_TRUE(MeterCurveRead(kCurve, stored, error)) << error;
  for (const std::string& message : MeterCurveCheck(stored, MeterCurveRules{}))
    ADD_FAILURE() << message;

  // The stored curve was measured with many more players; the sample plays the first of them
  // (the players are numbered and seeded alike), so it differs by chance only.
  MeterOptions options;
  options.players = 40;
  options.searchEffort = false;
  const double tolerance = 0.2;
  const std::string folder = PrivateLevelFolder();
  struct Sample {
    int level;
    bool small;
  } samples[] = {{0, false}, {11, false}, {17, false}, {30, false},
                 {5, true},  {14, true},  {26, true}};
  std::vector<MeterResult> measured;
  for (const Sample& s : samples) {
    SCOPED_TRACE(LevelStem(s.level, s.small));
    MeterResult result;
    ASSERT_TRUE(MeterLevel(folder.c_str(), s.level, s.small, options, result, error)) << error;
    EXPECT_EQ(result.players, options.players);
    EXPECT_NEAR(result.Share(), stored[s.small ? 1 : 0][s.level], tolerance);
    measured.push_back(result);
  }
  // The players shared out over worker processes play as they do in one.
  options.jobs = 3;
  MeterResult shared;
  ASSERT_TRUE(MeterLevel(folder.c_str(), samples[2].level, samples[2].small, options, shared, error));
  EXPECT_EQ(shared.players, measured[2].players);
  EXPECT_EQ(shared.wins, measured[2].wins);
  EXPECT_EQ(shared.winningFirstMoves, measured[2].winningFirstMoves);
  EXPECT_DOUBLE_EQ(shared.winMoves, measured[2].winMoves);
  // Players who play on past the target win as before, and their scores give the share the board
  // would have at any level number: its own one at its number, falling as the target rises.
  options.everyLevel = true;
  MeterResult onward;
  ASSERT_TRUE(MeterLevel(folder.c_str(), samples[2].level, samples[2].small, options, onward, error));
  EXPECT_EQ(onward.wins, measured[2].wins);
  EXPECT_DOUBLE_EQ(onward.winMoves, measured[2].winMoves);
  EXPECT_DOUBLE_EQ(onward.shareAt[samples[2].level], measured[2].Share());
  EXPECT_GT(onward.estimate, 0);
  for (int n = 1; n < kLevelsPerBoard; ++n) EXPECT_LE(onward.shareAt[n], onward.shareAt[n - 1]) << n;
  EXPECT_GT(onward.shareAt[0], onward.shareAt[kLevelsPerBoard - 1]);
  ScreenDestroyAll();
  GameSetDataFolder("");
}
