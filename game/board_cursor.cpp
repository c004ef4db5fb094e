// The board cursor. Depends on: game/board (size and rectangle), game/board_input (the held move),
// game/board_draw (the image sink), graphics/bitmap.h (the frame images), platform/input.h.
#include "game/board_cursor.h"

#include "game/board.h"
#include "game/board_draw.h"
#include "game/board_input.h"
#include "app/engine.h"

namespace {
struct BoardCursorState {
  BoardCursor cursor = {false, 6, 4};
  bool pointerKnown = false;
  int pointerX = 0;
  int pointerY = 0;
  bool spaceWasDown = false;
  bool imagesLooked = false;
  BitmapEntry* frames[2] = {nullptr, nullptr};  // normal board, small board
};
BoardCursorState& State() {
  static BoardCursorState state;
  return state;
}

void Centre(BoardCursor& cursor) {
  const CBoard& board = BoardGet();
  cursor.column = board.columns > 0 ? board.columns / 2 : 0;
  cursor.row = board.rows > 0 ? board.rows / 2 : 0;
}

int Wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

// One direction per frame, the first of left, right, up, down that was pressed (taps: a quick
// press let go before the frame still counts).
bool ReadDirection(int* dx, int* dy) {
  *dx = *dy = 0;
  bool left = KeyTappedAny({VK_CODE_LEFT, 'A', VK_CODE_PAD_LEFT});
  bool right = KeyTappedAny({VK_CODE_RIGHT, 'D', VK_CODE_PAD_RIGHT});
  bool up = KeyTappedAny({VK_CODE_UP, 'W', VK_CODE_PAD_UP});
  bool down = KeyTappedAny({VK_CODE_DOWN, 'S', VK_CODE_PAD_DOWN});
  if (left) *dx = -1;
  else if (right) *dx = 1;
  else if (up) *dy = -1;
  else if (down) *dy = 1;
  return *dx != 0 || *dy != 0;
}

// Space (or A) held with an arrow: hold the line one cell that way; the opposite arrow takes it
// back to its place, a further press the other way; the other axis is left alone.
void HoldMove(const BoardCursor& cursor, int dx, int dy) {
  if (BoardGet().dying) return;  // refused, as a drag is while tiles are dying
  const uint32_t axis = dx != 0 ? MOVE_ROW : MOVE_COLUMN;
  const int direction = dx != 0 ? dx : dy;
  KeyDrag held = MovesKeyDragGet();
  if (!held.held) {
    MovesKeyDragHold(axis, axis == MOVE_ROW ? cursor.row : cursor.column, direction);
  } else if (held.axis == axis) {
    int next = held.direction == 0 ? direction : (held.direction == -direction ? 0 : held.direction);
    MovesKeyDragHold(axis, held.line, next);
  }
}
}  // namespace

const BoardCursor& BoardCursorGet() { return State().cursor; }

void BoardCursorReset() {
  BoardCursorState& s = State();
  s.cursor.shown = false;
  Centre(s.cursor);
  MovesKeyDragEnd();
}

void BoardKeysUpdate(bool active) {
  BoardCursorState& s = State();
  BoardCursor& cursor = s.cursor;
  const CBoard& board = BoardGet();
  const InputState& input = InputGet();
  // The mouse is back: the cursor steps aside.
  if (s.pointerKnown && (input.pointerX != s.pointerX || input.pointerY != s.pointerY)) {
    cursor.shown = false;
  }
  s.pointerKnown = true;
  s.pointerX = input.pointerX;
  s.pointerY = input.pointerY;
  if (cursor.column < 0 || cursor.column >= board.columns || cursor.row < 0 ||
      cursor.row >= board.rows) {
    Centre(cursor);
  }
  if (!active) {
    // The keys belong to the menus; a move still held counts as released, as a drag does.
    // WASD means nothing there: a tap of it must not move the cursor later.
    MovesKeyDragEnd();
    s.spaceWasDown = false;
    for (uint8_t letter : {'W', 'A', 'S', 'D'}) KeyTapped(letter);
    return;
  }
  // Space and A count while held; their taps are dropped, so that none is left over to press a
  // button of the next dialog.
  KeyTapped(VK_CODE_SPACE);
  KeyTapped(VK_CODE_PAD_A);
  const bool space = IsKeyDown(VK_CODE_SPACE) || IsKeyDown(VK_CODE_PAD_A);
  if (space && !s.spaceWasDown) cursor.shown = true;
  s.spaceWasDown = space;
  int dx = 0, dy = 0;
  if (ReadDirection(&dx, &dy)) {
    if (!cursor.shown) {
      cursor.shown = true;  // the first press shows where the cursor is
    } else if (space) {
      HoldMove(cursor, dx, dy);
    } else {
      cursor.column = Wrap(cursor.column + dx, board.columns);
      cursor.row = Wrap(cursor.row + dy, board.rows);
    }
  }
  if (!space && MovesKeyDragGet().held) MovesKeyDragEnd();  // released: the board turns it
}

void BoardCursorDraw() {
  BoardCursorState& s = State();
  if (!s.cursor.shown) return;
  if (!s.imagesLooked) {
    s.imagesLooked = true;
    s.frames[0] = BitmapFind("boardcursor.bmp");
    s.frames[1] = BitmapFind("sboardcursor.bmp");
  }
  const CBoard& board = BoardGet();
  BitmapEntry* frame = s.frames[board.columns == 16 ? 1 : 0];
  const GfxRect clip{board.left, board.top, board.right, board.bottom};
  BoardDrawImage(board.left + s.cursor.column * board.tileSize,
                 board.top + s.cursor.row * board.tileSize, frame, clip, kGfxTintNone);
}
