// Matches: the run scan with wildcards, group marking, combo list, scores, sounds, dying, pop-ups.
#include <gtest/gtest.h>

#include "game/images.h"
#include "game_fixture.h"

namespace {
class Match : public ::testing::Test {
 protected:
  void SetUp() override { GameTestReset(); }
  // Board from rows, drawn positions set to the cells' screen places, marks cleared.
  void Board(const std::vector<std::string>& rows) {
    SetBoard(rows);
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 9; ++j) {
        BoardCellAt(i, j).x = 112 + 48 * i;
        BoardCellAt(i, j).y = 45 + 48 * j;
      }
    MatchGet().comboCount = 0;
  }
  std::string MarkRow(int row) { return MarkText()[row].substr(0, 8); }
};
}  // namespace

TEST_F(Match, RunScanOfOneRow) {
  struct Case { const char* row; const char* marks; int combos; };
  const Case cases[] = {
      {"aaWbb", "xxxxx...", 2},   // the wildcard counts for both runs
      {"WWWa", "xxx.....", 1},    // a run of wildcards; the a after it has only 2
      {"SWaa", ".xxx....", 1},    // wildcard run after a static block, then W a a
      {"SSS", "........", 0},     // static blocks never clear
      {"aa.a", "........", 0},    // runs stop at empty cells
      {"aab", "........", 0},
      {"aWa", "xxx.....", 1},
      {"bWWb", "xxxx....", 1},
      {"vvv", "xxx.....", 1},     // three arrows of one direction are a run
      {"aaaaaaa", "xxxxxxx.", 1}, // one long run is one combo
      {"aaabbb", "xxxxxx..", 2},
  };
  for (const Case& c : cases) {
    Board({c.row});
    MatchPass();
    EXPECT_EQ(MarkRow(0), c.marks) << c.row;
    EXPECT_EQ(MatchGet().comboCount, c.combos) << c.row;
  }
}

TEST_F(Match, DyingTileBreaksARun) {
  Board({"aaaa"});
  BoardCellAt(0, 0).kind = Happy;  // g a a a, then the second a is dying
  BoardCellAt(1, 0).kind = Happy;
  BoardCellAt(2, 0).dyingCounter = 5;
  MatchPass();
  EXPECT_EQ(MarkRow(0), "........");
}

TEST_F(Match, GroupFloodFillsThroughArrowsAndWildcards) {
  Board({"ggg<g", "...W.", "...g."});
  MatchPass();
  EXPECT_EQ(MarkText()[0].substr(0, 5), "xxxxx");
  EXPECT_EQ(MarkText()[1].substr(0, 5), "...x.");
  EXPECT_EQ(MarkText()[2].substr(0, 5), "...x.");
  DetectCombos();
  MatchGet().playerMove = true;
  ResolveCombos(1);
  EXPECT_EQ(BoardGet().gravity, 1u);  // the cleared arrow turns gravity left
  EXPECT_EQ(CountSound("gravity"), 1);
}

TEST_F(Match, CrossingAndParallelRunsCountTwice) {
  struct Case { std::vector<std::string> rows; int combos; };
  const Case cases[] = {
      {{"aaa", "a..", "a.."}, 2},  // L shape: one group, two runs
      {{"aaa", "aaa", "aaa"}, 6},  // three rows and three columns of one group
  };
  for (const Case& c : cases) {
    Board(c.rows);
    MatchPass();
    EXPECT_EQ(MatchGet().comboCount, c.combos);
  }
}

TEST_F(Match, ComboListRecordsTheStartCellAndStopsAtTwenty) {
  Board({"aaWbb"});
  MatchPass();
  ASSERT_EQ(MatchGet().comboCount, 2);
  EXPECT_EQ(MatchGet().combos[0].x, 112);
  EXPECT_EQ(MatchGet().combos[1].x, 112 + 3 * 48);  // the tile after the shared wildcard
  std::vector<std::string> many(9, "aaabbbcccddd");  // 36 row runs and 12 column runs
  Board(many);
  MatchPass();
  EXPECT_EQ(MatchGet().comboCount, 20);
  for (const std::string& row : MarkText()) EXPECT_EQ(row, std::string(12, 'x'));
}

TEST_F(Match, ScoreAndExplosionByTileCount) {
  struct Case { int tiles; int score; const char* sound; };
  const Case cases[] = {{0, 0, "explosionbig"},   {3, 600, "explosionsmall"},
                        {4, 1000, "explosionsmall"}, {5, 1500, "explosionmedium"},
                        {6, 2100, "explosionbig"},   {12, 7200, "explosionbig"}};
  for (const Case& c : cases) {
    GameTestReset();
    Board({std::string(static_cast<size_t>(c.tiles), 'a')});
    DetectCombos();
    MatchGet().playerMove = true;  // a move's own combo: no cascade
    ResolveCombos(1);
    EXPECT_EQ(GameGet().score, c.score) << c.tiles;
    EXPECT_EQ(GameSoundLog(), std::vector<std::string>{c.sound}) << c.tiles;
  }
}

TEST_F(Match, SevenTilesOfOneGroupScore2800) {
  Board({"ggg.", "g.gg", "...g"});
  DetectCombos();
  MatchGet().playerMove = true;
  ResolveCombos(1);
  EXPECT_EQ(GameGet().score, 2800);
  EXPECT_TRUE(BoardGet().dying);
}

TEST_F(Match, ComboAndCascadeBonuses) {
  struct Case { std::vector<std::string> rows; bool playerMove; int score; int combo; int cascade; };
  const Case cases[] = {
      // One row run and one column run elsewhere after a move: +500, no cascade.
      {{"aaa..b", ".....b", ".....b"}, true, 2100 + 500, 1, 0},
      // A run formed without a move is a cascade: +1000.
      {{"aaa"}, false, 600 + 1000, 0, 1},
      // Two runs of a cascade: +1000 and +500.
      {{"aaa..b", ".....b", ".....b"}, false, 2100 + 1000 + 500, 1, 1},
  };
  for (const Case& c : cases) {
    GameTestReset();
    Board(c.rows);
    DetectCombos();
    MatchGet().playerMove = c.playerMove;
    ResolveCombos(1);
    EXPECT_EQ(GameGet().score, c.score);
    EXPECT_EQ(CountSound("combo"), c.combo);
    EXPECT_EQ(CountSound("cascade"), c.cascade);
    EXPECT_FALSE(MatchGet().playerMove);
  }
}

TEST_F(Match, DyingAnimationRunsTwelveStepsAndOneMore) {
  Board({"aaa"});
  DetectCombos();
  ResolveCombos(1);
  ASSERT_EQ(BoardCellAt(0, 0).dyingCounter, 12);
  DyingStep(10);  // not more than 10 ms since the last step: nothing
  EXPECT_EQ(BoardCellAt(0, 0).dyingCounter, 12);
  for (int step = 1; step <= 11; ++step) {
    DyingStep(16);
    EXPECT_EQ(BoardCellAt(0, 0).dyingCounter, 12 - step);
    EXPECT_EQ(GameImageName(BoardCellAt(0, 0).image), "dying" + std::to_string(step) + ".bmp");
  }
  DyingStep(16);
  EXPECT_EQ(BoardCellAt(0, 0).kind, Empty);
  EXPECT_STREQ(GameImageName(BoardCellAt(0, 0).image), "emptytile.bmp");
  EXPECT_TRUE(BoardGet().dying);
  DyingStep(16);
  EXPECT_FALSE(BoardGet().dying);
}

TEST_F(Match, PopupsDrawTwoValuesAndRiseOffTheBoard) {
  GameSrand(1);  // next draws: 41, 18467
  PopupAdd(300, 200, 4);
  const Popup& p = MatchGet().popups[0];
  EXPECT_TRUE(p.active);
  EXPECT_FLOAT_EQ(p.riseSpeed, 41 * 0.09765625f);
  EXPECT_FLOAT_EQ(p.swayPhase, (18467 & 0x3FF) * 0.0001953125f);
  EXPECT_STREQ(GameImageName(p.image), "500.bmp");
  EXPECT_EQ(MatchGet().nextPopup, 1);
  for (int i = 0; i < 16; ++i) PopupAdd(300, 200, 0);  // the ring reuses the oldest slot
  EXPECT_EQ(MatchGet().nextPopup, 1);
  EXPECT_EQ(MatchGet().popups[0].imageIndex, 0);
  float y = MatchGet().popups[0].y;
  PopupsAdvance(16);
  EXPECT_LT(MatchGet().popups[0].y, y);
  for (int i = 0; i < 200; ++i) PopupsAdvance(16);
  for (const Popup& slot : MatchGet().popups) EXPECT_FALSE(slot.active);
}
