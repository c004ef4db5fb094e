// Row and column moves: axis choice, offsets, threshold, preview marks, spring-back, dying lock.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {
constexpr int kRow2Y = 45 + 2 * 48 + 24;  // centre of row 2 of the normal board
constexpr int kStartX = 300;

class Moves : public ::testing::Test {
 protected:
  void SetUp() override {
    GameTestReset();
    SetBoard(QuietBoard());
  }
  void Frame(int x, int y, bool down, bool active = true, uint32_t ms = 16) {
    InputGet().pointerX = x;
    InputGet().pointerY = y;
    InputGet().mouseButtons = down ? 1 : 0;
    UpdateBoard(ms, active);
  }
  // Button up at the start, pressed, moved past 6 px to pick the axis, then to (dx, dy).
  void Drag(int dx, int dy, int startX = kStartX, int startY = kRow2Y) {
    Frame(startX, startY, false);
    Frame(startX, startY, true);
    Frame(startX + (dx ? (dx > 0 ? 7 : -7) : 0), startY + (dx ? 0 : (dy > 0 ? 7 : -7)), true);
    Frame(startX + dx, startY + dy, true);
  }
};
}  // namespace

TEST_F(Moves, ReleaseTurnsOnlyPastTheThreshold) {
  struct Case { int dx; bool turns; };
  const Case cases[] = {{30, false}, {31, true}, {-30, false}, {-31, true}, {100, true}};
  for (const Case& c : cases) {
    SetUp();
    std::vector<std::string> before = BoardText();
    Drag(c.dx, 0);
    Frame(kStartX + c.dx, kRow2Y, false);
    std::vector<std::string> after = BoardText();
    std::string expected = before[2];
    if (c.turns && c.dx > 0) expected = expected.substr(11) + expected.substr(0, 11);
    if (c.turns && c.dx < 0) expected = expected.substr(1) + expected.substr(0, 1);
    EXPECT_EQ(after[2], expected) << c.dx;
    EXPECT_EQ(after[1], before[1]) << c.dx;
    EXPECT_EQ(CountSound("click"), c.turns ? 1 : 0) << c.dx;
    EXPECT_EQ(MatchGet().playerMove, c.turns) << c.dx;
    if (c.turns) {
      EXPECT_EQ(BoardGet().rowOffsets[2], 0);
      // The wrapped tile is placed at the edge it entered from.
      EXPECT_EQ(BoardCellAt(c.dx > 0 ? 0 : 11, 2).x, c.dx > 0 ? 112 : 688 - 48);
    }
  }
}

// A pointer that jumps and presses in one frame (a touch screen, a pen): the drag is measured
// from where it pressed, not from where it was a frame before. A short drag to the right from
// there springs back; a long one turns the row right.
TEST_F(Moves, APressWhereThePointerJumpedIsMeasuredFromThere) {
  struct Case { int fromX; int dx; int offset; bool turns; };
  const Case cases[] = {{600, 20, 20, false}, {150, 20, 20, false}, {600, 40, 40, true}};
  for (const Case& c : cases) {
    SetUp();
    std::vector<std::string> before = BoardText();
    Frame(c.fromX, kRow2Y, false);
    Frame(kStartX, kRow2Y, true);  // moved and pressed in the same frame
    EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_NONE)) << c.fromX;
    EXPECT_EQ(BoardGet().rowOffsets[2], 0) << c.fromX;
    Frame(kStartX + 7, kRow2Y, true);
    Frame(kStartX + c.dx, kRow2Y, true);
    EXPECT_EQ(BoardGet().rowOffsets[2], c.offset) << c.fromX << " " << c.dx;
    Frame(kStartX + c.dx, kRow2Y, false);
    std::string expected = before[2];
    if (c.turns) expected = expected.substr(11) + expected.substr(0, 11);
    EXPECT_EQ(BoardText()[2], expected) << c.fromX << " " << c.dx;
  }
}

TEST_F(Moves, OffsetFollowsThePointerWithinOneTile) {
  struct Case { int dx; int offset; };
  const Case cases[] = {{20, 20}, {48, 48}, {100, 48}, {-100, -48}};
  for (const Case& c : cases) {
    SetUp();
    Drag(c.dx, 0);
    EXPECT_EQ(BoardGet().rowOffsets[2], c.offset) << c.dx;
    EXPECT_EQ(DragGet().draggedRow, 2);
  }
}

TEST_F(Moves, DiagonalStartChoosesTheRowAndLocksThePointer) {
  Frame(kStartX, kRow2Y, false);
  Frame(kStartX, kRow2Y, true);
  Frame(kStartX + 7, kRow2Y + 20, true);
  EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_ROW));
  EXPECT_EQ(BoardGet().rowOffsets[2], 0);  // the offset follows from the next frame
  Frame(kStartX + 25, kRow2Y + 60, true);  // still the row of the anchor, not row 3
  EXPECT_EQ(BoardGet().rowOffsets[2], 25);
  EXPECT_EQ(BoardGet().rowOffsets[3], 0);
  EXPECT_EQ(InputGet().pointerY, kRow2Y);  // held on the row's line
  EXPECT_EQ(InputGet().pointerX, kStartX + 25);
}

TEST_F(Moves, ColumnDragTurnsDownAndUp) {
  struct Case { int dy; const char* column0; };
  // Column 0 of the quiet board reads a c e g b d f a c from the top.
  const Case cases[] = {{40, "cacegbdfa"}, {-40, "cegbdfaca"}};
  for (const Case& c : cases) {
    SetUp();
    Drag(0, c.dy, 130, 45 + 4 * 48 + 10);
    EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_COLUMN));
    EXPECT_EQ(BoardGet().columnOffsets[0], c.dy);
    Frame(130, 45 + 4 * 48 + 10 + c.dy, false);
    std::string column;
    for (const std::string& row : BoardText()) column += row[0];
    EXPECT_EQ(column, c.column0);
    EXPECT_EQ(BoardCellAt(0, c.dy > 0 ? 0 : 8).y, c.dy > 0 ? 45 : 477 - 48);
  }
}

TEST_F(Moves, PreviewTicksTheCombosOfTheTurnedBoardPastHalfTheThreshold) {
  // 'b' at (11,0), (0,1), (0,2): dragging row 0 right would stack three in column 0.
  std::vector<std::string> rows = QuietBoard();
  rows[0][11] = 'b';
  rows[1][0] = 'b';
  rows[2][0] = 'b';
  struct Case { int dx; bool ticks; };
  const Case cases[] = {{15, false}, {16, true}};
  for (const Case& c : cases) {
    GameTestReset();
    SetBoard(rows);
    Drag(c.dx, 0, kStartX, 45 + 10);
    const int32_t* h = DragGet().highlight;
    // The mark of the wrapping tile lies under it at its dragged position, the last column.
    EXPECT_EQ(h[11 * 16 + 0], c.ticks ? 1 : 2) << c.dx;
    EXPECT_EQ(h[0 * 16 + 0], 2) << c.dx;
    EXPECT_EQ(h[0 * 16 + 1], c.ticks ? 1 : 2) << c.dx;
    EXPECT_EQ(h[0 * 16 + 2], c.ticks ? 1 : 2) << c.dx;
    // The preview leaves the board, the threshold and the combo list as they were.
    EXPECT_EQ(BoardText(), rows);
    EXPECT_EQ(BoardGet().moveThreshold, 30);
    EXPECT_EQ(MatchGet().comboCount, 0);
    EXPECT_TRUE(MatchGet().comboRecording);
  }
}

TEST_F(Moves, SpringBackShrinksOffsetsPerFrame) {
  BoardGet().rowOffsets[4] = 40;
  const int expected[] = {12, 3, 0, 0};
  for (int value : expected) {
    SpringBackRows(12);
    EXPECT_EQ(BoardGet().rowOffsets[4], value);
  }
  // Below the threshold a released line only springs back, rows and columns alike.
  BoardGet().rowOffsets[4] = 25;
  BoardGet().columnOffsets[1] = -25;
  const int released[] = {7, 2, 0};
  for (int value : released) {
    Frame(0, 0, false, true, 12);
    EXPECT_EQ(BoardGet().rowOffsets[4], value);
    EXPECT_EQ(BoardGet().columnOffsets[1], -value);
  }
  EXPECT_EQ(CountSound("click"), 0);
  // A slow frame snaps a released line back instead of letting it grow past the threshold.
  BoardGet().rowOffsets[4] = 25;
  Frame(0, 0, false, true, 80);
  Frame(0, 0, false, true, 80);
  EXPECT_EQ(BoardGet().rowOffsets[4], 0);
  EXPECT_EQ(CountSound("click"), 0);
}

TEST_F(Moves, InactiveBoardCountsAsARelease) {
  Drag(40, 0);
  Frame(kStartX + 40, kRow2Y, true, /*active=*/false);
  EXPECT_EQ(CountSound("click"), 1);
  EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_NONE));
}

TEST_F(Moves, PointerOutsideTheBoardKeepsTheDraggedLine) {
  Drag(40, 0);
  Frame(50, kRow2Y, true);  // left of the board
  EXPECT_EQ(BoardGet().rowOffsets[2], 40);
  EXPECT_EQ(DragGet().draggedRow, 2);
}

TEST_F(Moves, DyingTilesLockTheBoard) {
  BoardCellAt(5, 5).dyingCounter = 12;
  BoardGet().dying = 1;
  Drag(40, 0);
  EXPECT_EQ(BoardGet().rowOffsets[2], 0);
  EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_NONE));
  for (int i = 0; i < 20 && BoardGet().dying; ++i) Frame(kStartX + 40, kRow2Y, true);
  EXPECT_EQ(BoardGet().dying, 0u);
  // The press continues once the animation is over: the axis is chosen from the reference.
  Frame(kStartX + 40, kRow2Y, true);
  EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_ROW));
}
