// Row and column moves: the per-frame board update (drag, preview, spring-back, falling, pop-ups)
// and the one-cell turn of a dragged line.
//
//   UpdateBoard   once per frame from the game screen; active only while a game is played on top
//   ApplyMove     turns at most one column and one row past the threshold; 1 when nothing turned
//   SpringBack    shrinks every non-zero offset (trunc(ms / 1000 * offset * 25))
//   MovesKeyDrag  a one-cell move held from the keyboard or a gamepad (game/board_cursor.h): while
//                 held, the line sits one tile that way, previewed like a drag; let go, it is
//                 turned by the same release as a drag's
#pragma once

#include <cstdint>

#include "game/board.h"

enum DragAxis : uint32_t { DRAG_NONE = 0, DRAG_ROW = 1, DRAG_COLUMN = 2 };

struct DragState {
  uint32_t axis;          // DragAxis
  int32_t anchorX;        // -1 = no anchor
  int32_t anchorY;
  int32_t referenceX;     // pointer where the button went down (or of the last frame up)
  int32_t referenceY;
  int32_t pressed;        // 1 from the first frame with the button down until it is let go
  int32_t draggedRow;     // -1 none
  int32_t draggedColumn;  // -1 none
  int32_t highlight[kBoardCells];  // 2 no mark, 1 tick; element column * 16 + row
  BoardCell backup[kBoardCells];
};

DragState& DragGet();
void DragReset();

// A held keyboard or pad move: one line, one cell, +1 (right or down), -1 (left or up), or 0
// (back in its place while still held).
struct KeyDrag {
  bool held;
  uint32_t axis;   // DRAG_ROW or DRAG_COLUMN
  int line;        // row or column index
  int direction;
};
void MovesKeyDragHold(uint32_t axis, int line, int direction);
void MovesKeyDragEnd();          // let go: the next board update releases it like a drag
KeyDrag MovesKeyDragGet();

void UpdateBoard(uint32_t frameMs, bool active);
int ApplyMove(bool commit);
void SpringBackRows(uint32_t frameMs);
void SpringBackColumns(uint32_t frameMs);

// Moves the system pointer (picture pixels) to hold it on the dragged line. Defaults to writing
// the polled input state; the platform layer installs the real warp.
typedef void (*PointerWarp)(int x, int y);
void MovesSetPointerWarp(PointerWarp warp);
