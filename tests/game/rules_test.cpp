// Rules: target, possible-group analysis, level end, timer, game start, awards, completions.
#include <gtest/gtest.h>

#include "game/screen_ids.h"
#include "game_fixture.h"
#include "platform/clock.h"
#include "app/harness_dump.h"

namespace {
// Tests here start from a reset game and a virtual clock set to 1000. Tests that loop over cases
// call GameTestReset again inside the loop, so that score, sounds and screens from one case don't
// count in the next.
class Rules : public ::testing::Test {
 protected:
  void SetUp() override {
    GameTestReset();
    ClockUseVirtual(1000);
  }
  // Runs frames until a result screen is pushed or the limit passes; the frames run.
  int RunUntilScreen(int limit, uint32_t ms = 16) {
    // Reaching the limit is not reported separately: the return value then equals the limit, so
    // callers compare with it. A screen that is already up gives 0 frames.
    int frames = 0;
    while (ScreenCount() == 0 && frames < limit) {
      GameStepFrame(ms);
      ++frames;
    }
    return frames;
  }
};

// Nine rows of twelve cells, with S everywhere below row 0, so the letters in the top row alone
// decide which groups are possible. The top string should be twelve characters long to match the
// other rows.
std::vector<std::string> StaticBoardWithTopRow(const std::string& top) {
  std::vector<std::string> rows(9, std::string(12, 'S'));
  rows[0] = top;
  return rows;
}
}  // namespace

TEST(Target, FormulaAtBothEndsOfTheLevels) {
  struct Case { int32_t estimate; int32_t level; int32_t target; };
  // The expected values fit estimate * (12 + level) / 48 with the fraction dropped: level 0 gives
  // a quarter, level 12 gives half (16300 to 8150), and level 35 gives 10000 * 47 / 48 = 9791.67,
  // stored as 9791.
  const Case cases[] = {{10000, 0, 2500}, {10000, 35, 9791}, {0, 20, 0}, {16300, 12, 8150}};
  for (const Case& c : cases) EXPECT_EQ(TargetFromEstimate(c.estimate, c.level), c.target);
}

TEST_F(Rules, TargetEstimateCountsOrdinaryKinds) {
  // a: 1 tile counts as 3 (300 + 1000); b: 10 tiles (5400 + 3000); c: 9 tiles (3600 + 3000).
  SetBoard({"abbbbbbbbb", "bccccccccc", "WWSv<"});
  // The second row of the board adds nothing to the sum: W, S, v and < are not ordinary kinds. The
  // total of 16300 is what the quarter at level 0 is taken from below.
  EXPECT_EQ(TargetEstimate(), 1300 + 8400 + 6600);
  GameGet().type = 4;
  GameGet().level = 0;
  ComputeTarget();
  EXPECT_EQ(GameGet().target, 16300 / 4);
  EXPECT_EQ(GameGet().levelHighScore, 16300 / 4);  // a level without high score shows the target
}

TEST_F(Rules, PossibleGroupCandidates) {
  struct Case { std::vector<std::string> rows; int count; int32_t firstCost; int32_t firstSize; };
  // The cost is the sum of the distances between the three pairs of cells. In "a.W..W" the columns
  // are 0, 2 and 5, giving 2 + 3 + 5. In the last case seven kinds of five tiles with three sizes
  // each would make 21 candidates, but 18 are expected.
  const Case cases[] = {
      {{"aabbccddeeff", "gg"}, 0, 0, 0},       // two of each kind: no group possible
      {{"aW"}, 0, 0, 0},                       // one wildcard: N = 2
      {{"a.W..W"}, 1, 2 + 3 + 5, 3},           // two wildcards: a kind with one tile
      {{"WWW"}, 7, 1 + 1 + 2, 3},              // three wildcards: every kind, even with no tile
      {{"a.........aa"}, 1, 1 + 1 + 2, 3},     // distances wrap around the board's edges
      {{"aaaaa"}, 3, 1 + 1 + 1, 3},            // sizes 3, 4 and 5
      {{"aaaaabbbbbcc", "cccddddd", "eeeeefffff", "ggggg"}, 18, 3, 3},  // stops at 18
  };
  for (const Case& c : cases) {
    GameTestReset();
    SetBoard(c.rows);
    GroupCandidate candidates[21];
    int found = PossibleGroupAnalysis(candidates);
    EXPECT_EQ(found, c.count) << c.rows[0];
    if (found > 0) {
      EXPECT_EQ(candidates[0].cost, c.firstCost) << c.rows[0];
      EXPECT_EQ(candidates[0].size, c.firstSize) << c.rows[0];
      // Candidates come sorted by rising cost, which is why index 0 holds the cheapest one. Equal
      // costs are allowed, so the comparison is not strict.
      for (int i = 1; i < found; ++i) EXPECT_LE(candidates[i - 1].cost, candidates[i].cost);
    }
  }
}

TEST_F(Rules, LevelEndsWhenNoKindCanFormAGroup) {
  struct Case {
    uint32_t type; std::string top; int32_t target; int32_t allClearsBefore;
    int screen; int32_t score; bool allClear; bool newAward;
  };
  // After the run of a is gone, "bbccddeef" has no kind with three tiles left, so the level ends.
  // With only S left it also counts as an all-clear, which doubles 1600 to 3200; the S tiles don't
  // prevent that.
  const Case cases[] = {
      {0, "aaabbccddeef", 0, 0, SCREEN_COMPLETED, 1600, false, false},
      {0, "aaaSSSSSSSSS", 0, 0, SCREEN_COMPLETED, 3200, true, false},
      {4, "aaaSSSSSSSSS", 1600, 0, SCREEN_COMPLETED, 3200, true, false},  // doubled after the test
      {4, "aaaSSSSSSSSS", 1600, 8, SCREEN_COMPLETED, 3200, true, true},  // ninth all-clear
      {4, "aaabbccddeef", 1600, 0, SCREEN_COMPLETED, 1600, false, false}, // exactly the target
      {4, "aaabbccddeef", 1601, 0, SCREEN_FAIL, 1600, false, false},
  };
  for (const Case& c : cases) {
    GameTestReset(c.type);
    for (int level = 1; level <= c.allClearsBefore; ++level) ProgressRecord().allClear[1][level] = 1;
    // The eight preset flags sit in another combination than the one played and are worth no award
    // yet. Counting them first gives the level end a base to compare with, so the ninth flag shows
    // up as a new award.
    RecountAwards();
    SetBoard(StaticBoardWithTopRow(c.top));
    GameGet().target = c.target;
    // The level start: the chance run is resolved as a cascade (600 + 1000).
    DetectCombos();
    ResolveCombos(1);
    int frames = RunUntilScreen(200);
    EXPECT_LT(frames, 200) << c.top;
    EXPECT_EQ(ScreenCurrentId(), c.screen) << c.top;
    EXPECT_EQ(GameGet().score, c.score) << c.top;
    EXPECT_EQ(CountSound("allclear"), c.allClear ? 1 : 0) << c.top;
    EXPECT_EQ(CountSound(c.screen == SCREEN_FAIL ? "ahhhcrowd" : "cheercrowd"), 1) << c.top;
    // An all-clear is recorded for type 4 but not for type 0, although both double the score and
    // play the sound.
    EXPECT_EQ(ProgressRecord().allClear[0][0], (c.allClear && c.type == 4) ? 1 : 0) << c.top;
    EXPECT_EQ(GameGet().newAward, c.newAward) << c.top;
  }
}

TEST_F(Rules, NoEndTestWithoutCombosOrDyingTiles) {
  // No kind has three tiles here, yet no result screen may appear: a board that has had neither a
  // combo nor dying tiles is not tested for its end.
  SetBoard(StaticBoardWithTopRow("aabbccddeeff"));
  EXPECT_EQ(RunUntilScreen(500), 500);
}

TEST_F(Rules, TimerRunsOutAtTheRateWithAFiveSecondWarning) {
  struct Case { float rate; float seconds; };
  // A full timer lasts 120 / rate seconds. The warning is tied to the time left, not to a fixed
  // fraction of the timer: five seconds are 1/12 of it at rate 2 and 1/4 at rate 6.
  const Case cases[] = {{2.0f, 60.0f}, {4.0f, 30.0f}, {6.0f, 20.0f}};
  for (const Case& c : cases) {
    GameTestReset(2);
    SetBoard(QuietBoard());
    GameGet().timerRate = c.rate;
    int warningFrame = -1;
    int frames = 0;
    // The bound of 10000 frames is 160 seconds, well past the slowest case, so it only stops a
    // timer that never runs out.
    while (ScreenCount() == 0 && frames < 10000) {
      GameStepFrame(16);
      ++frames;
      if (warningFrame < 0 && CountSound("5secs") == 1) warningFrame = frames;
    }
    EXPECT_EQ(ScreenCurrentId(), SCREEN_FAIL);
    EXPECT_NEAR(frames * 0.016, c.seconds, 0.05) << c.rate;
    EXPECT_NEAR(warningFrame * 0.016, c.seconds - 5.0, 0.05) << c.rate;
    EXPECT_EQ(CountSound("ahhhcrowd"), 1);
    EXPECT_NEAR(GameGet().playTime, frames * 0.016f, 0.01f);
  }
}

TEST_F(Rules, TimerIsCappedAtFullBeforeEachDecrement) {
  GameTestReset(2);
  SetBoard(QuietBoard());
  GameGet().timer = 1.25f;
  RunRules(1000);
  // 1.25 is first cut to 1, then one second at rate 2 takes off 2/120, leaving about 0.983.
  // Capping after the decrement would leave 1.0 instead.
  EXPECT_FLOAT_EQ(GameGet().timer, 1.0f - 0.008333333767950535f * 2.0f);
}

TEST_F(Rules, CombosAddTimeByTheLastBonusSize) {
  GameTestReset(2);
  SetBoard(QuietBoard());
  GameGet().timer = 0.5f;
  GameGet().bonusSize = 3;
  MatchGet().comboCount = 1;  // a frame with combos
  // Zero elapsed time keeps the countdown out of the result, so the whole change from 0.5 to 0.8
  // is the bonus: 0.1 for each of the three in bonusSize.
  RunRules(0);
  EXPECT_FLOAT_EQ(GameGet().timer, 0.8f);
}

TEST_F(Rules, StartGameByType) {
  struct Case { uint32_t type; bool chooseDifficulty; int screen; int32_t fill; int32_t columns; };
  const Case cases[] = {
      {0, true, 0, 108, 12},            // relaxed: level 0 at once
      {1, true, 0, 192, 16},            // small relaxed
      {2, true, SCREEN_SIMPLE_START, 0, 12},  // timed: the difficulty screen
      {6, false, 0, 0, 12},             // no screen when not asked
  };
  for (const Case& c : cases) {
    GameTestReset();
    // Gravity, retries and idle are moved away from the values a reset leaves (0, 2 and false),
    // otherwise the checks below would pass even if StartGame set none of them.
    BoardGet().gravity = 2;
    GameGet().retries = 0;
    GameGet().idle = true;
    StartGame(c.type, c.chooseDifficulty);
    EXPECT_EQ(ScreenCount() ? ScreenCurrentId() : 0, c.screen) << c.type;
    EXPECT_EQ(BoardGet().fillCount, c.fill) << c.type;
    EXPECT_EQ(BoardGet().columns, c.columns) << c.type;
    EXPECT_EQ(GameGet().retries, 2);
    EXPECT_FALSE(GameGet().idle);
    EXPECT_EQ(BoardGet().gravity, 0u);
    EXPECT_EQ(CountSound("gravity"), 1);
  }
}

TEST_F(Rules, DisplayedScoreClosesASixteenthOfTheGap) {
  SetBoard(StaticBoardWithTopRow("abcdefgabcde"));
  GameGet().score = 600;
  // Integer steps: 600 / 16 = 37, then 563 / 16 = 35 makes 72, 528 / 16 = 33 makes 105, and 495 /
  // 16 = 30 makes 135.
  const int32_t expected[] = {37, 72, 105, 135};
  for (int32_t value : expected) {
    GameStepFrame(16);
    EXPECT_EQ(GameGet().displayedScore, value);
  }
  for (int i = 0; i < 100; ++i) GameStepFrame(16);
  // The display must land exactly on the score, though a gap below 16 divides to zero. A plain
  // sixteenth would stop short of 600.
  EXPECT_EQ(GameGet().displayedScore, 600);
}

TEST_F(Rules, IdleBoardIsTheSeededBoardAndNeverPlays) {
  std::vector<std::string> boards[2];
  for (auto& board : boards) {
    GameTestReset();
    EnterIdleBoard();
    SeedTablesFill();  // the game screen fills the seed tables after entering the idle board
    for (int i = 0; i < 300; ++i) GameStepFrame(16);
    board = BoardText();
    EXPECT_TRUE(GameGet().idle);
    EXPECT_EQ(BoardGet().fillCount, 0);
    EXPECT_EQ(ScreenCount(), 0);
    EXPECT_EQ(GameGet().score, 0);
  }
  EXPECT_EQ(boards[0], boards[1]);
}

TEST_F(Rules, AwardsFromAllClearFlags) {
  struct Case { int flags; int32_t value; int32_t awards; };
  // Nine flags make one award, so 8 give none and 72 give 8. A flag counts once whatever its
  // nonzero value: nine flags of 5 still give 1, not 5.
  const Case cases[] = {{8, 1, 0}, {9, 1, 1}, {72, 1, 8}, {9, 5, 1}};
  for (const Case& c : cases) {
    GameTestReset();
    // The flags fill one combination of 36 levels before going on to the next, so 72 flags cover
    // the first two.
    for (int n = 0; n < c.flags; ++n) ProgressRecord().allClear[n / 36][n % 36] = c.value;
    RecountAwards();
    EXPECT_EQ(GameGet().awardCount, c.awards);
  }
}

TEST_F(Rules, GroupCompletionAtEveryTwelfthLevel) {
  struct Case { uint32_t type; int32_t level; bool newCompletion; int combination; int group; };
  // Levels count from 0, so a group of twelve ends at level 11, 23 or 35, and the group is level /
  // 12. Level 10 ends none; its -1 skips the checks on the record.
  const Case cases[] = {
      {4, 11, true, 0, 0}, {4, 10, false, -1, -1}, {7, 35, true, 3, 2}, {2, 23, true, 2, 1}};
  for (const Case& c : cases) {
    GameTestReset(c.type);
    GameGet().level = c.level;
    EXPECT_EQ(CompleteGroup(), c.newCompletion) << c.level;
    if (c.combination >= 0) {
      EXPECT_EQ(ProgressRecord().groupCompleted[c.combination][c.group], 1);
      EXPECT_FALSE(CompleteGroup());  // a second completion is not new
      // The sound plays on the repeated completion too; only the return value tells a new one from
      // an old one.
      EXPECT_EQ(CountSound("completedskill"), 2);
    }
  }
}

TEST_F(Rules, SnapshotSectionsCarryTheGameBoardAndProgress) {
  GameTestReset(4);
  SetBoard({"ab", "W."});
  GameGet().score = 1200;
  ProgressRecord().groupCompleted[2][1] = 1;
  ProgressRecord().bonusGravity = 1;
  GameDumpRegister();
  std::string dump = DumpWriteAll();
  // Cells are dumped as numbers: a is 0, b is 1, W is 11 and an empty cell is 13, which also fills
  // what the short rows leave out. The fragments are searched for separately, so their order in
  // the dump is not checked.
  const char* expected[] = {
      "\"game\": {\"type\": 4, \"idle\": false, \"level\": 0, \"difficulty\": 0, \"score\": 1200,",
      "\"timer\": 1.0, \"timer_rate\": 2.0, \"play_time\": 0.0, \"retries\": 2,",
      "\"gravity\": 0, \"fill_count\": 0, \"dying\": false}",
      "\"board\": {\"columns\": 12, \"rows\": 9,",
      "[0,1,13,13,13,13,13,13,13,13,13,13]", "[11,13,",
      "\"groups\": [[0,0,0],[0,0,0],[0,1,0],[0,0,0]]",
      "\"bonus\": {\"tiles3d\": false, \"gravity\": true, \"small\": false}",
  };
  for (const char* part : expected) EXPECT_NE(dump.find(part), std::string::npos) << part;
}
