// Row and column moves and the board's part of a frame.
// Depends on: game/board, game/match (MatchPass, DetectCombos, dying step, pop-ups),
// game/gravity (fall step), game/sounds.
#include "game/moves.h"

#include <cstdlib>  // std::abs
#include <cstring>  // memcpy

#include "game/gravity.h"
#include "game/match.h"
#include "game/sounds.h"

namespace {
struct MovesModuleState {
  DragState drag = [] {
    DragState initial{};
    initial.draggedRow = -1;
    initial.draggedColumn = -1;
    for (int32_t& h : initial.highlight) h = 2;
    return initial;
  }();
};
MovesModuleState& State() {
  static MovesModuleState state;
  return state;
}

int32_t SpringBackOffset(uint32_t frameMs, int32_t offset) {
  // NOTE: frames of 40 ms or more would make the factor 1 or more, so a released line would stop
  // shrinking or grow past the threshold and turn by itself; such a slow frame snaps it back.
  if (frameMs >= 40) return 0;
  // 32-bit float, truncated toward zero: 40 px at 12 ms goes 12, 3, 0.
  return static_cast<int32_t>(static_cast<float>(frameMs) / 1000.0f * static_cast<float>(offset) *
                              25.0f);
}

int32_t LimitToTile(int32_t d, int32_t tileSize) {
  if (std::abs(d) > tileSize) return d > 0 ? tileSize : -tileSize;
  return d;
}

// Rotates one line of the highlight grid back by one cell (towards lower indices when the offset
// is positive).
void ShiftHighlightLine(int32_t* grid, int first, int stride, int count, bool offsetPositive) {
  if (count <= 0) return;
  if (offsetPositive) {
    int32_t saved = grid[first];
    for (int n = 0; n < count - 1; ++n) grid[first + n * stride] = grid[first + (n + 1) * stride];
    grid[first + (count - 1) * stride] = saved;
  } else {
    int32_t saved = grid[first + (count - 1) * stride];
    for (int n = count - 1; n >= 1; --n) grid[first + n * stride] = grid[first + (n - 1) * stride];
    grid[first] = saved;
  }
}

void Preview() {
  CBoard& board = BoardGet();
  DragState& drag = State().drag;
  MatchState& match = MatchGet();
  std::memcpy(drag.backup, board.cells, sizeof drag.backup);
  int32_t threshold = board.moveThreshold;
  bool recording = match.comboRecording;
  board.moveThreshold = threshold >> 1;
  match.comboRecording = false;
  ApplyMove(false);
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      drag.highlight[i * kBoardStore + j] = BoardCellAt(i, j).mark;
    }
  }
  if (drag.draggedRow >= 0) {
    ShiftHighlightLine(drag.highlight, drag.draggedRow, kBoardStore, board.columns,
                       board.rowOffsets[drag.draggedRow] > 0);
  } else if (drag.draggedColumn >= 0) {
    ShiftHighlightLine(drag.highlight, drag.draggedColumn * kBoardStore, 1, board.rows,
                       board.columnOffsets[drag.draggedColumn] > 0);
  }
  std::memcpy(board.cells, drag.backup, sizeof drag.backup);
  board.moveThreshold = threshold;
  match.comboRecording = recording;
}
}  // namespace

DragState& DragGet() { return State().drag; }

void DragReset() { State().drag = MovesModuleState().drag; }

void SpringBackRows(uint32_t frameMs) {
  CBoard& board = BoardGet();
  for (int j = 0; j < board.rows; ++j) {
    if (board.rowOffsets[j] != 0) board.rowOffsets[j] = SpringBackOffset(frameMs, board.rowOffsets[j]);
  }
}

void SpringBackColumns(uint32_t frameMs) {
  CBoard& board = BoardGet();
  for (int i = 0; i < board.columns; ++i) {
    if (board.columnOffsets[i] != 0) {
      board.columnOffsets[i] = SpringBackOffset(frameMs, board.columnOffsets[i]);
    }
  }
}

void TurnLine(bool row, int line, int direction) {
  CBoard& board = BoardGet();
  if (row) {
    int last = board.columns - 1;
    if (direction > 0) {  // right: the last tile wraps to column 0
      BoardCell saved = BoardCellAt(last, line);
      for (int i = last; i >= 1; --i) BoardCellAt(i, line) = BoardCellAt(i - 1, line);
      BoardCellAt(0, line) = saved;
    } else {  // left: the first tile wraps to the last column
      BoardCell saved = BoardCellAt(0, line);
      for (int i = 0; i < last; ++i) BoardCellAt(i, line) = BoardCellAt(i + 1, line);
      BoardCellAt(last, line) = saved;
    }
    return;
  }
  BoardCell* column = &board.cells[line * kBoardStore];
  int last = board.rows - 1;
  if (direction > 0) {  // down: the bottom tile wraps to row 0
    BoardCell saved = column[last];
    for (int j = last; j >= 1; --j) column[j] = column[j - 1];
    column[0] = saved;
  } else {  // up: the top tile wraps to the bottom row
    BoardCell saved = column[0];
    for (int j = 0; j < last; ++j) column[j] = column[j + 1];
    column[last] = saved;
  }
}

int ApplyMove(bool commit) {
  CBoard& board = BoardGet();
  const int32_t t = board.moveThreshold;
  bool turned = false;
  for (int i = 0; i < board.columns; ++i) {
    int32_t offset = board.columnOffsets[i];
    if (offset <= t && offset >= -t) continue;
    TurnLine(false, i, offset > t ? 1 : -1);
    if (commit) {
      // The wrapped tile is placed at the edge it entered from.
      BoardCell& wrapped = BoardCellAt(i, offset > t ? 0 : board.rows - 1);
      board.columnOffsets[i] = 0;
      wrapped.y = offset > t ? board.top : board.bottom - board.tileSize;
      wrapped.wobbleY = 0.0f;
    }
    turned = true;
    break;
  }
  for (int j = 0; j < board.rows; ++j) {
    int32_t offset = board.rowOffsets[j];
    if (offset <= t && offset >= -t) continue;
    TurnLine(true, j, offset > t ? 1 : -1);
    if (commit) {
      BoardCell& wrapped = BoardCellAt(offset > t ? 0 : board.columns - 1, j);
      board.rowOffsets[j] = 0;
      wrapped.x = offset > t ? board.left : board.right - board.tileSize;
      wrapped.wobbleX = 0.0f;
    }
    turned = true;
    break;
  }
  if (!turned) return 1;
  if (commit) {
    GameSound("click");
    MatchGet().playerMove = true;
    DetectCombos();
  } else {
    MatchPass();
  }
  return 0;
}

void BoardFrame(const BoardInput& input, uint32_t frameMs) {
  CBoard& board = BoardGet();
  DragState& drag = State().drag;
  if (board.dying) {
    // While tiles are dying the board takes no input and nothing moves or falls.
    DyingStep(frameMs);
    PopupsAdvance(frameMs);
    return;
  }
  const bool axisChosen = input.axis == DRAG_ROW || input.axis == DRAG_COLUMN;
  if (!input.held) {
    // Let go: a line past its threshold turns; every offset springs back.
    drag.axis = DRAG_NONE;
    ApplyMove(true);
    SpringBackRows(frameMs);
    SpringBackColumns(frameMs);
  } else if (!axisChosen) {
    drag.axis = DRAG_NONE;
    drag.draggedRow = -1;
    drag.draggedColumn = -1;
    SpringBackRows(frameMs);
    SpringBackColumns(frameMs);
  } else {
    const bool row = input.axis == DRAG_ROW;
    const int count = row ? board.rows : board.columns;
    const int line = input.line >= 0 && input.line < count ? input.line : -1;
    drag.axis = input.axis;
    drag.draggedRow = row ? line : -1;
    drag.draggedColumn = row ? -1 : line;
    if (line < 0) {
      // The axis has just been chosen: the other axis's lines go straight back in place.
      if (row) {
        for (int i = 0; i < board.columns; ++i) board.columnOffsets[i] = 0;
      } else {
        for (int j = 0; j < board.rows; ++j) board.rowOffsets[j] = 0;
      }
    } else {
      int32_t* offsets = row ? board.rowOffsets : board.columnOffsets;
      if (input.pull == PULL_SET) {
        offsets[line] = LimitToTile(input.offset, board.tileSize);
      } else if (input.pull == PULL_RETURN) {
        if (row) {
          SpringBackRows(frameMs);
        } else {
          SpringBackColumns(frameMs);
        }
      }
      if (row) {
        SpringBackColumns(frameMs);
      } else {
        SpringBackRows(frameMs);
      }
    }
  }
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) BoardCellAt(i, j).mark = 2;
  }
  if (drag.axis != DRAG_NONE && (drag.draggedRow != -1 || drag.draggedColumn != -1)) {
    Preview();
  } else {
    for (int i = 0; i < board.columns; ++i) {
      for (int j = 0; j < board.rows; ++j) drag.highlight[i * kBoardStore + j] = 2;
    }
  }
  if (board.fillCount == 0) FallStep(frameMs);
  PopupsAdvance(frameMs);
}
