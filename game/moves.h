// Row and column moves: the board's part of a frame (dying step, the held line, the preview,
// spring-back, falling, pop-ups) and the one-cell turn of a line. The input comes as a BoardInput
// (game/rules_engine.h); nothing here reads the pointer, the keys or the pad.
//
//   BoardFrame    once per frame from RulesFrame
//   ApplyMove     turns at most one column and one row past the threshold; 1 when nothing turned
//   TurnLine      the cells of one line turned by one cell (ApplyMove's turn, without the rest)
//   SpringBack    shrinks every non-zero offset (trunc(ms / 1000 * offset * 25))
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/rules_engine.h"

enum DragAxis : uint32_t { DRAG_NONE = MOVE_NONE, DRAG_ROW = MOVE_ROW, DRAG_COLUMN = MOVE_COLUMN };

// The held line as the board sees it, for the preview and the board drawing.
struct DragState {
  uint32_t axis;          // DragAxis of the held line; DRAG_NONE when nothing is held
  int32_t draggedRow;     // -1 none
  int32_t draggedColumn;  // -1 none
  int32_t highlight[kBoardCells];  // 2 no mark, 1 tick; element column * 16 + row
  BoardCell backup[kBoardCells];
};

DragState& DragGet();
void DragReset();

void BoardFrame(const BoardInput& input, uint32_t frameMs);
int ApplyMove(bool commit);
void TurnLine(bool row, int line, int direction);
void SpringBackRows(uint32_t frameMs);
void SpringBackColumns(uint32_t frameMs);
