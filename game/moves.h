// Row and column moves: the per-frame board update (drag, preview, spring-back, falling, pop-ups)
// and the one-cell turn of a dragged line.
//
//   UpdateBoard   once per frame from the game screen; active only while a game is played on top
//   ApplyMove     turns at most one column and one row past the threshold; 1 when nothing turned
//   SpringBack    shrinks every non-zero offset (trunc(ms / 1000 * offset * 25))
#pragma once

#include <cstdint>

#include "game/board.h"

enum DragAxis : uint32_t { DRAG_NONE = 0, DRAG_ROW = 1, DRAG_COLUMN = 2 };

struct DragState {
  uint32_t axis;          // DragAxis
  int32_t anchorX;        // -1 = no anchor
  int32_t anchorY;
  int32_t referenceX;     // pointer of the last frame with the button up
  int32_t referenceY;
  int32_t draggedRow;     // -1 none
  int32_t draggedColumn;  // -1 none
  int32_t highlight[kBoardCells];  // 2 no mark, 1 tick; element column * 16 + row
  BoardCell backup[kBoardCells];
};

DragState& DragGet();
void DragReset();

void UpdateBoard(uint32_t frameMs, bool active);
int ApplyMove(bool commit);
void SpringBackRows(uint32_t frameMs);
void SpringBackColumns(uint32_t frameMs);

// Moves the system pointer (picture pixels) to hold it on the dragged line. Defaults to writing
// the polled input state; the platform layer installs the real warp.
typedef void (*PointerWarp)(int x, int y);
void MovesSetPointerWarp(PointerWarp warp);
