// Gravity, the fall step and the random fill.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/clock.h"

namespace {
class Gravity : public ::testing::Test {
 protected:
  void SetUp() override { GameTestReset(); }
  // Fall frames until nothing moves (at most 100 frames of 16 ms).
  void FallUntilRest() {
    for (int i = 0; i < 100 && BoardCanFall(); ++i) FallStep(16);
  }
  std::string Column(int i) {
    std::string out;
    for (const std::string& row : BoardText()) out += row[static_cast<size_t>(i)];
    return out;
  }
};
}  // namespace

TEST_F(Gravity, AStackAboveAGapFallsTogether) {
  std::vector<std::string> rows = QuietBoard();
  rows[8][3] = '.';
  SetBoard(rows);
  std::string before = Column(3);
  FallStep(16);
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(BoardCellAt(3, j).fallOffset, 8) << j;
    EXPECT_EQ(BoardCellAt(3, j).falling, 1u) << j;
  }
  EXPECT_EQ(BoardCellAt(2, 0).fallOffset, 0);
  for (int i = 0; i < 6; ++i) FallStep(16);  // 8 px per frame: the 7th frame moves the cell
  EXPECT_EQ(Column(3), "." + before.substr(0, 8));
  EXPECT_EQ(CountSound("land"), 1);  // only the lowest tile lands on the edge
  EXPECT_EQ(BoardCellAt(3, 8).fallOffset, 0);
}

TEST_F(Gravity, StaticBlocksHoldUpTheTilesBehindThem) {
  std::vector<std::string> rows = QuietBoard();
  rows[3][0] = 'S';
  rows[5][0] = '.';
  SetBoard(rows);
  std::string before = Column(0);
  FallUntilRest();
  std::string expected = before;
  expected[5] = before[4];
  expected[4] = '.';
  EXPECT_EQ(Column(0), expected);
  EXPECT_EQ(CountSound("land"), 1);  // lands on a resting tile
}

TEST_F(Gravity, EachDirectionFallsTowardsItsEdge) {
  struct Case { uint32_t direction; int gapColumn, gapRow; int fromColumn, fromRow; };
  const Case cases[] = {
      {0, 4, 8, 4, 0},   // down: the top cell of the column empties
      {1, 0, 4, 11, 4},  // left: the last cell of the row empties
      {2, 4, 0, 4, 8},   // up
      {3, 11, 4, 0, 4},  // right
  };
  for (const Case& c : cases) {
    GameTestReset();
    std::vector<std::string> rows = QuietBoard();
    rows[static_cast<size_t>(c.gapRow)][static_cast<size_t>(c.gapColumn)] = '.';
    SetBoard(rows);
    BoardGet().gravity = c.direction;
    FallUntilRest();
    EXPECT_EQ(BoardCellAt(c.fromColumn, c.fromRow).kind, Empty) << c.direction;
    EXPECT_NE(BoardCellAt(c.gapColumn, c.gapRow).kind, Empty) << c.direction;
    EXPECT_EQ(CountSound("land"), 1) << c.direction;
  }
}

TEST_F(Gravity, SetGravityPlaysOnChangeAndResetsOffsets) {
  SetBoard(QuietBoard());
  BoardCellAt(2, 2).fallOffset = 20;
  BoardCellAt(2, 2).falling = 1;
  SetGravity(1);
  EXPECT_EQ(BoardGet().gravity, 1u);
  EXPECT_EQ(BoardCellAt(2, 2).fallOffset, 0);
  EXPECT_EQ(BoardCellAt(2, 2).falling, 1u);  // the flag is left as it is
  SetGravity(1);
  SetGravity(0);
  EXPECT_EQ(CountSound("gravity"), 2);
}

TEST_F(Gravity, RandomTileDrawsInTheWrittenOrder) {
  // Seed 1 draws 41, 18467, 6334, 26500, 19169, 15724, 11478: entry 41 of 108 is column 5,
  // row 3; the second kind draw (6334 % 7 = 6) decides; no rare roll hits.
  struct Case { int32_t bonusGravity; uint32_t type; int next; };
  const Case cases[] = {{0, 0, 15724}, {1, 0, 11478}, {1, 4, 15724}};
  for (const Case& c : cases) {
    GameTestReset(c.type);
    ProgressRecord().bonusGravity = c.bonusGravity;
    GameSrand(1);
    EXPECT_EQ(PlaceRandomTile(), 108);
    EXPECT_EQ(BoardCellAt(5, 3).kind, Happy);
    EXPECT_EQ(GameRand(), c.next) << c.bonusGravity << " " << c.type;
  }
}

TEST_F(Gravity, ArrowsComeOnlyWithTheBonusInGamesWithoutTarget) {
  struct Case { int32_t bonusGravity; uint32_t type; bool arrows; };
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 4, false}};
  for (const Case& c : cases) {
    GameTestReset(c.type);
    ProgressRecord().bonusGravity = c.bonusGravity;
    GameSrand(7);
    int arrows = 0;
    for (int board = 0; board < 30; ++board) {
      ResetBoard(false);
      while (PlaceRandomTile() > 0) {}
      for (const std::string& row : BoardText())
        for (char k : row) arrows += (k == 'v' || k == '<' || k == '^' || k == '>');
    }
    EXPECT_EQ(arrows > 0, c.arrows) << c.bonusGravity << " " << c.type;
  }
}

TEST_F(Gravity, FillBatchesBuildTheBoardAndResolveChanceRuns) {
  struct Case { bool idle; bool small; int frames; bool resolves; };
  const Case cases[] = {{false, false, 36, true}, {true, false, 36, false}, {false, true, 64, true}};
  for (const Case& c : cases) {
    GameTestReset(c.small ? 1 : 0);
    GameGet().idle = c.idle;
    BoardGet().fillCount = BoardGet().rows * BoardGet().columns;
    ClockUseVirtual(1000);
    GameSrand(5);
    int frames = 0;
    while (BoardGet().fillCount > 0 && frames < 1000) {
      ClockAdvanceVirtual(16);
      FillBatch(16);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    for (const std::string& row : BoardText()) EXPECT_EQ(row.find('.'), std::string::npos);
    // Resolving always plays one explosion sound, even with no run on the board.
    int explosions = CountSound("explosionsmall") + CountSound("explosionmedium") +
                     CountSound("explosionbig");
    EXPECT_EQ(explosions, c.resolves ? 1 : 0);
  }
}

TEST_F(Gravity, FillWaitsForTheClock) {
  BoardGet().fillCount = 108;
  ClockUseVirtual(500);
  FillGet().nextFillTime = 500;
  FillBatch(16);  // not later than the next fill time
  EXPECT_EQ(BoardGet().fillCount, 108);
  ClockAdvanceVirtual(1);
  FillBatch(16);
  EXPECT_EQ(BoardGet().fillCount, 105);
}

namespace {
TEST_F(Gravity, TargetLevelsStartDownWhateverTheLevelBeforeLeft) {
  // Next Level and a retry both set up a level through LoadLevel after gravity has turned.
  const struct {
    uint32_t type;
    uint32_t after;
  } cases[] = {{0, 3}, {2, 3}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    GameTestReset();
    GameGet().type = c.type;
    BoardGet().gravity = 3;
    LoadLevel(7);
    EXPECT_EQ(BoardGet().gravity, c.after);
  }
}
}  // namespace
