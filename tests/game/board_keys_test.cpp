// Keyboard and gamepad play on the board: the cursor, and held moves that go the way of a
// one-cell drag (same turn, same preview, same sound, same refusal).
#include <gtest/gtest.h>

#include "game/board_cursor.h"
#include "game_fixture.h"

namespace {
class BoardKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    GameTestReset();
    SetBoard(QuietBoard());
    BoardCursorReset();
  }
  // One frame as the game screen runs it: the keys, then the board.
  void Frame(bool active = true) {
    BoardKeysUpdate(active);
    UpdateBoard(16, active);
  }
  // A key goes down, one frame, up, one frame (as the harness's `key`).
  void Tap(uint8_t key) {
    InputGet().keys[key] |= 1;
    InputGet().taps[key] = 1;
    Frame();
    InputGet().keys[key] = 0;
    Frame();
  }
  void Hold(uint8_t key, bool down) {
    InputGet().keys[key] = down ? 1 : 0;
    InputGet().taps[key] = down ? 1 : 0;
    Frame();
  }
  // Shows the cursor, then a held move along `arrow` by `button` (Space or the pad's A).
  void KeyMove(uint8_t arrow, uint8_t button = VK_CODE_SPACE) {
    Hold(button, true);
    Tap(arrow);
    Hold(button, false);
  }
  // The same move with the mouse: a drag of one tile from the cell's middle.
  void MouseMove(int column, int row, int dx, int dy) {
    int x = 112 + column * 48 + 24, y = 45 + row * 48 + 24;
    const int steps[][3] = {{0, 0, 0}, {0, 0, 1}, {dx * 7, dy * 7, 1}, {dx * 48, dy * 48, 1},
                            {dx * 48, dy * 48, 0}};
    for (const auto& step : steps) {
      InputGet().pointerX = x + step[0];
      InputGet().pointerY = y + step[1];
      InputGet().mouseButtons = step[2];
      UpdateBoard(16, true);
    }
  }
};
}  // namespace

TEST_F(BoardKeys, CursorShowsOnFirstPressAndWrapsLikeTheBoard) {
  EXPECT_FALSE(BoardCursorGet().shown);
  EXPECT_EQ(BoardCursorGet().column, 6);
  EXPECT_EQ(BoardCursorGet().row, 4);
  Tap(VK_CODE_RIGHT);  // the first press shows where the cursor is
  EXPECT_TRUE(BoardCursorGet().shown);
  EXPECT_EQ(BoardCursorGet().column, 6);
  struct Case {
    uint8_t key;
    int times, column, row;
  } cases[] = {
      {VK_CODE_RIGHT, 6, 0, 4},    // off the right edge onto column 0
      {'A', 1, 11, 4},             // WASD too
      {VK_CODE_PAD_UP, 5, 11, 8},  // and the pad's d-pad: off the top onto the last row
      {'S', 1, 11, 0},
      {VK_CODE_PAD_LEFT, 2, 9, 0},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.times; ++i) Tap(c.key);
    EXPECT_EQ(BoardCursorGet().column, c.column) << int(c.key);
    EXPECT_EQ(BoardCursorGet().row, c.row) << int(c.key);
  }
  EXPECT_EQ(BoardText(), QuietBoard()) << "moving the cursor moves no tile";
  // The mouse moves: the cursor steps aside and keeps its place.
  InputGet().pointerX += 5;
  Frame();
  EXPECT_FALSE(BoardCursorGet().shown);
  EXPECT_EQ(BoardCursorGet().column, 9);
  // A new level puts it back in the middle, hidden.
  Tap(VK_CODE_DOWN);
  BoardCursorReset();
  EXPECT_FALSE(BoardCursorGet().shown);
  EXPECT_EQ(BoardCursorGet().column, 6);
}

// A held move turns the cursor's line exactly as a drag of one cell does, static block and all,
// with one "click"; the keyboard's Space and the pad's A alike.
TEST_F(BoardKeys, HeldMoveTurnsTheLineAsAOneCellDrag) {
  std::vector<std::string> rows = QuietBoard();
  rows[4][3] = 'S';  // a static block in the cursor's row
  rows[2][6] = 'S';  // and one in its column
  struct Case {
    uint8_t arrow, button;
    int dx, dy;
  } cases[] = {
      {VK_CODE_RIGHT, VK_CODE_SPACE, 1, 0}, {VK_CODE_LEFT, VK_CODE_SPACE, -1, 0},
      {VK_CODE_DOWN, VK_CODE_PAD_A, 0, 1},  {'W', VK_CODE_PAD_A, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.arrow));
    GameTestReset();
    SetBoard(rows);
    MouseMove(6, 4, c.dx, c.dy);
    std::vector<std::string> dragged = BoardText();
    ASSERT_NE(dragged, rows);
    ASSERT_EQ(CountSound("click"), 1);

    GameTestReset();
    SetBoard(rows);
    BoardCursorReset();
    Tap(c.arrow);  // shows the cursor on (6, 4)
    Hold(c.button, true);
    Tap(c.arrow);
    // Held: the line sits one tile over, nothing has turned yet.
    EXPECT_EQ(BoardText(), rows);
    EXPECT_EQ(c.dx != 0 ? BoardGet().rowOffsets[4] : BoardGet().columnOffsets[6],
              (c.dx + c.dy) * 48);
    EXPECT_EQ(CountSound("click"), 0);
    Hold(c.button, false);
    EXPECT_EQ(BoardText(), dragged);
    EXPECT_EQ(CountSound("click"), 1);
    EXPECT_EQ(BoardGet().rowOffsets[4], 0);
    EXPECT_EQ(BoardGet().columnOffsets[6], 0);
  }
}

TEST_F(BoardKeys, HeldMoveShowsThePreviewTicksOfTheTurnedBoard) {
  // 'b' at (11,4), (0,3), (0,5): row 4 one cell right stacks three in column 0.
  std::vector<std::string> rows = QuietBoard();
  rows[4][11] = 'b';
  rows[3][0] = 'b';
  rows[5][0] = 'b';
  SetBoard(rows);
  Tap(VK_CODE_RIGHT);
  Hold(VK_CODE_SPACE, true);
  Tap(VK_CODE_RIGHT);
  const int32_t* h = DragGet().highlight;
  EXPECT_EQ(DragGet().axis, static_cast<uint32_t>(DRAG_ROW));
  EXPECT_EQ(h[11 * 16 + 4], 1);  // under the wrapping tile at its held place
  EXPECT_EQ(h[0 * 16 + 3], 1);
  EXPECT_EQ(h[0 * 16 + 5], 1);
  EXPECT_EQ(BoardText(), rows);
}

TEST_F(BoardKeys, NothingTurnsWithoutAnArrowOrAfterTakingItBack) {
  Tap(VK_CODE_SPACE);  // shows the cursor; let go without an arrow: nothing
  EXPECT_TRUE(BoardCursorGet().shown);
  Hold(VK_CODE_SPACE, true);
  Tap(VK_CODE_RIGHT);
  Tap(VK_CODE_LEFT);  // the opposite arrow takes the line back to its place
  Tap(VK_CODE_UP);    // the other axis is left alone while the row is held
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(BoardGet().rowOffsets[4], 0);
  Hold(VK_CODE_SPACE, false);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(BoardText(), QuietBoard());
  EXPECT_EQ(CountSound("click"), 0);
  EXPECT_EQ(BoardCursorGet().column, 6);
  EXPECT_EQ(BoardCursorGet().row, 4);
}

TEST_F(BoardKeys, MoveIsRefusedWhileTilesDie) {
  Tap(VK_CODE_RIGHT);
  BoardCellAt(0, 0).dyingCounter = 12;
  BoardGet().dying = 1;
  KeyMove(VK_CODE_RIGHT);
  for (int i = 0; i < 20 && BoardGet().dying; ++i) Frame();
  ASSERT_EQ(BoardGet().dying, 0u);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(CountSound("click"), 0);
  EXPECT_EQ(BoardGet().rowOffsets[4], 0);
  // Once they are gone the same keys move the row.
  KeyMove(VK_CODE_RIGHT);
  EXPECT_EQ(CountSound("click"), 1);
}

// A dialog over the board while a move is held counts as a release, as for a drag; the board's
// keys are then left to the menus.
TEST_F(BoardKeys, InactiveBoardReleasesAHeldMoveAndTakesNoKeys) {
  Tap(VK_CODE_RIGHT);
  Hold(VK_CODE_SPACE, true);
  Tap(VK_CODE_RIGHT);
  Frame(/*active=*/false);
  EXPECT_EQ(CountSound("click"), 1);
  InputGet().keys[VK_CODE_RIGHT] = 1;
  InputGet().taps[VK_CODE_RIGHT] = 1;
  Frame(/*active=*/false);
  EXPECT_EQ(InputGet().taps[VK_CODE_RIGHT], 1) << "the arrow is left for the menus";
  EXPECT_EQ(BoardCursorGet().column, 6);
}
