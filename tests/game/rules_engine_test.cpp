// The rules engine driven by moves: a move's frames, its refusals, the would-match test against
// what the move really does, and a line let go on the first frame after a dying animation.
#include <gtest/gtest.h>

#include "game/rules_engine.h"
#include "game_fixture.h"

namespace {
class RulesEngine : public ::testing::Test {
 protected:
  void SetUp() override { GameTestReset(); }
  // Frames with nothing held until the board rests (bounded).
  void Settle() {
    for (int n = 0; n < 2000 && !RulesStep(BoardInput{}, 15); ++n) {}
  }
};

BoardInput HoldRow(int row, int32_t offset) {
  BoardInput input;
  input.held = true;
  input.axis = MOVE_ROW;
  input.line = row;
  input.offset = offset;
  return input;
}
}  // namespace

TEST_F(RulesEngine, AMoveIsHeldThenLetGoAndIsRefusedWhereTheBoardTakesNone) {
  SetBoard(QuietBoard());
  const std::vector<std::string> before = BoardText();
  Move move{MOVE_ROW, 2, -1, 1, 3};
  EXPECT_EQ(RulesPlayMove(move, 15), 4) << "three frames held, one let go";
  EXPECT_EQ(BoardText()[2], before[2].substr(1) + before[2].substr(0, 1));
  EXPECT_EQ(CountSound("click"), 1);
  EXPECT_EQ(BoardGet().rowOffsets[2], 0);

  const Move refused[] = {{MOVE_ROW, 9, 1}, {MOVE_COLUMN, 12, 1}, {MOVE_ROW, -1, 1},
                          {MOVE_ROW, 0, 0}, {MOVE_NONE, 0, 1}};
  for (const Move& m : refused) EXPECT_EQ(RulesPlayMove(m, 15), 0) << m.axis << " " << m.line;
  BoardGet().dying = 1;
  EXPECT_FALSE(RulesTakesMoves());
  EXPECT_EQ(RulesPlayMove(Move{MOVE_ROW, 2, 1}, 15), 0) << "while tiles die";
  EXPECT_EQ(CountSound("click"), 1);
}

// Two cells of a row: two turns, the second after the first one's tiles have died.
TEST_F(RulesEngine, AMoveOfTwoCellsTurnsTwiceWaitingForTheBoard) {
  SetBoard(QuietBoard());
  const std::string row = BoardText()[4];
  RulesPlayMove(Move{MOVE_ROW, 4, 1, 2, 1}, 15);
  EXPECT_EQ(BoardText()[4], row.substr(10) + row.substr(0, 10));
  EXPECT_EQ(CountSound("click"), 2);
}

// Whether a move would clear at once is what playing it does: over every move of a board with a
// few runs one turn away, the moves foretold to match are the ones that score.
TEST_F(RulesEngine, WouldMatchForetellsWhichMovesScore) {
  std::vector<std::string> rows = QuietBoard();
  rows[3] = "ffbcdebcdegf";  // row 3 right: f f f from column 0
  rows[6][5] = 'W';          // a wildcard joins runs across rows 5 to 7
  SetBoard(rows);
  int scoring = 0;
  for (uint32_t axis : {MOVE_ROW, MOVE_COLUMN}) {
    const int lines = axis == MOVE_ROW ? 9 : 12;
    for (int line = 0; line < lines; ++line) {
      for (int direction : {-1, 1}) {
        SetUp();
        SetBoard(rows);
        Settle();
        const Move move{axis, line, direction};
        const bool foretold = RulesMoveWouldMatch(move);
        EXPECT_EQ(BoardText(), rows) << "the board is put back";
        RulesPlayMove(move, 15);
        const bool scored = GameGet().score > 0;
        EXPECT_EQ(foretold, scored) << axis << " " << line << " " << direction;
        scoring += scored ? 1 : 0;
      }
    }
  }
  EXPECT_GT(scoring, 1);
}

// A row held past its threshold through a cascade and let go on the first frame after the
// cascade's tiles have died scores its own three tiles only: the cells the cascade emptied are
// not counted again.
TEST_F(RulesEngine, ALineLetGoAsADyingAnimationEndsScoresOnlyItsOwnMatch) {
  SetBoard({"............", "............", "............", "ffbcdebcdegf", "SSSSSSSSSSSS",
            "..a.........", "............", "SS.SSSSSSSSS", "aa.bcdbcdbcd"});
  const BoardInput hold = HoldRow(3, 48);
  int frames = 0;
  while (!BoardGet().dying && frames++ < 500) RulesStep(hold, 15);
  ASSERT_TRUE(BoardGet().dying) << "the falling a made a run of three";
  while (BoardGet().dying && frames++ < 1000) RulesStep(hold, 15);
  ASSERT_FALSE(BoardGet().dying);
  const int32_t before = GameGet().score;
  EXPECT_EQ(before, 100 + 200 + 300 + 1000) << "three tiles and the cascade";
  RulesStep(BoardInput{}, 15);
  EXPECT_EQ(CountSound("click"), 1);
  EXPECT_EQ(GameGet().score - before, 100 + 200 + 300);
  int dying = 0;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 9; ++j) dying += BoardCellAt(i, j).dyingCounter == 12 ? 1 : 0;
  EXPECT_EQ(dying, 3);
}
