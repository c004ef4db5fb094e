// The board cursor: play with the keyboard or a gamepad. A frame around one cell, shown from the
// first board key or pad input and hidden at the next pointer movement. The arrow keys, WASD and
// the pad's d-pad move it, wrapping at the edges like the board; with Space (pad: A) held, an
// arrow holds the cursor's row or column one cell that way, exactly as a drag of one cell holds
// it (the same preview ticks), and releasing Space lets the board turn it as a released drag
// does: "click", matches, combos, cascades and scoring. While tiles are dying a move is refused,
// as a drag is; Space released without an arrow does nothing.
//   BoardKeysUpdate   once per frame before the board update; active as for UpdateBoard
//   BoardCursorDraw   the frame over its cell, after the board
//   BoardCursorReset  hidden, on the middle cell (every new game)
#pragma once

#include <cstdint>

struct BoardCursor {
  bool shown;
  int column;
  int row;
};

const BoardCursor& BoardCursorGet();
void BoardCursorReset();
void BoardKeysUpdate(bool active);
void BoardCursorDraw();
