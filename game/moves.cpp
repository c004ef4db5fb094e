// Row and column moves and the per-frame board update.
// Depends on: game/board, game/match (MatchPass, DetectCombos, dying step, pop-ups),
// game/gravity (fall step), game/sounds, platform/input.h (pointer and left button).
#include "game/moves.h"

#include <cstdlib>  // std::abs
#include <cstring>  // memcpy

#include "game/gravity.h"
#include "game/match.h"
#include "game/sounds.h"
#include "platform/input.h"

namespace {
struct MovesModuleState {
  DragState drag = [] {
    DragState initial{};
    initial.anchorX = -1;
    initial.draggedRow = -1;
    initial.draggedColumn = -1;
    for (int32_t& h : initial.highlight) h = 2;
    return initial;
  }();
  PointerWarp warp = nullptr;
  KeyDrag key = {false, DRAG_NONE, 0, 0};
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

void WarpPointer(int x, int y) {
  // The warp is seen as a pointer move, like the message the system sends after moving it.
  InputState& input = InputGet();
  input.pointerX = x;
  input.pointerY = y;
  if (State().warp != nullptr) State().warp(x, y);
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

void DragReset() {
  State().drag = MovesModuleState().drag;
  State().key = KeyDrag{false, DRAG_NONE, 0, 0};
}

void MovesKeyDragHold(uint32_t axis, int line, int direction) {
  const CBoard& board = BoardGet();
  int count = axis == DRAG_ROW ? board.rows : board.columns;
  if ((axis != DRAG_ROW && axis != DRAG_COLUMN) || line < 0 || line >= count) return;
  State().key = KeyDrag{true, axis, line, direction > 0 ? 1 : (direction < 0 ? -1 : 0)};
}

void MovesKeyDragEnd() { State().key.held = false; }
KeyDrag MovesKeyDragGet() { return State().key; }

void MovesSetPointerWarp(PointerWarp warp) { State().warp = warp; }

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

int ApplyMove(bool commit) {
  CBoard& board = BoardGet();
  const int32_t t = board.moveThreshold;
  bool turned = false;
  for (int i = 0; i < board.columns; ++i) {
    int32_t offset = board.columnOffsets[i];
    if (offset <= t && offset >= -t) continue;
    BoardCell* column = &board.cells[i * kBoardStore];
    int last = board.rows - 1;
    if (offset > t) {  // dragged down: the bottom tile wraps to row 0
      BoardCell saved = column[last];
      for (int j = last; j >= 1; --j) column[j] = column[j - 1];
      column[0] = saved;
      if (commit) {
        board.columnOffsets[i] = 0;
        column[0].y = board.top;
        column[0].wobbleY = 0.0f;
      }
    } else {  // dragged up: the top tile wraps to the bottom row
      BoardCell saved = column[0];
      for (int j = 0; j < last; ++j) column[j] = column[j + 1];
      column[last] = saved;
      if (commit) {
        board.columnOffsets[i] = 0;
        column[last].y = board.bottom - board.tileSize;
        column[last].wobbleY = 0.0f;
      }
    }
    turned = true;
    break;
  }
  for (int j = 0; j < board.rows; ++j) {
    int32_t offset = board.rowOffsets[j];
    if (offset <= t && offset >= -t) continue;
    int last = board.columns - 1;
    if (offset > t) {  // dragged right: the last tile wraps to column 0
      BoardCell saved = BoardCellAt(last, j);
      for (int i = last; i >= 1; --i) BoardCellAt(i, j) = BoardCellAt(i - 1, j);
      BoardCellAt(0, j) = saved;
      if (commit) {
        board.rowOffsets[j] = 0;
        BoardCellAt(0, j).x = board.left;
        BoardCellAt(0, j).wobbleX = 0.0f;
      }
    } else {  // dragged left: the first tile wraps to the last column
      BoardCell saved = BoardCellAt(0, j);
      for (int i = 0; i < last; ++i) BoardCellAt(i, j) = BoardCellAt(i + 1, j);
      BoardCellAt(last, j) = saved;
      if (commit) {
        board.rowOffsets[j] = 0;
        BoardCellAt(last, j).x = board.right - board.tileSize;
        BoardCellAt(last, j).wobbleX = 0.0f;
      }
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

void UpdateBoard(uint32_t frameMs, bool active) {
  CBoard& board = BoardGet();
  DragState& drag = State().drag;
  const InputState& input = InputGet();
  bool leftDown = (input.mouseButtons & 1) != 0;
  // NOTE: a drag is measured from where the button went down (even while tiles are dying). A
  // pointer that jumps and presses within one frame (a touch screen, a pen) would otherwise
  // start with the distance from where it was a frame before, and turn the line the way nobody
  // dragged.
  if (!leftDown || !active) {
    drag.pressed = 0;
  } else if (!drag.pressed) {
    drag.pressed = 1;
    drag.referenceX = input.pointerX;
    drag.referenceY = input.pointerY;
  }
  if (board.dying) {
    // While tiles are dying the board takes no input and nothing moves or falls.
    DyingStep(frameMs);
    PopupsAdvance(frameMs);
    return;
  }
  KeyDrag& key = State().key;
  // The mouse button, or a dialog over the board, ends a held key move (the latter counts as a
  // release, as it does for a drag).
  if (leftDown || !active) key.held = false;
  if (key.held) {
    // A one-cell drag held from the keys: the same offset, axis and dragged line a drag of one
    // tile or more would give; the pointer is not moved.
    drag.anchorX = -1;
    drag.referenceX = input.pointerX;
    drag.referenceY = input.pointerY;
    drag.axis = key.axis;
    drag.draggedRow = -1;
    drag.draggedColumn = -1;
    if (key.axis == DRAG_ROW) {
      if (key.direction != 0) {
        board.rowOffsets[key.line] = key.direction * board.tileSize;
      } else {
        SpringBackRows(frameMs);
      }
      drag.draggedRow = key.line;
      SpringBackColumns(frameMs);
    } else {
      if (key.direction != 0) {
        board.columnOffsets[key.line] = key.direction * board.tileSize;
      } else {
        SpringBackColumns(frameMs);
      }
      drag.draggedColumn = key.line;
      SpringBackRows(frameMs);
    }
  } else if (!active || !leftDown) {
    drag.anchorX = -1;
    drag.referenceX = input.pointerX;
    drag.referenceY = input.pointerY;
    drag.axis = DRAG_NONE;
    ApplyMove(true);
    SpringBackRows(frameMs);
    SpringBackColumns(frameMs);
  } else {
    int mouseX = input.pointerX;
    int mouseY = input.pointerY;
    bool inside = mouseX > board.left && mouseX < board.right && mouseY > board.top &&
                  mouseY < board.bottom;
    if (!inside) {
      // The dragged line keeps its offset and its index from the last frame.
      if (drag.axis != DRAG_ROW) SpringBackRows(frameMs);
      if (drag.axis != DRAG_COLUMN) SpringBackColumns(frameMs);
    } else {
      if (drag.anchorX == -1) {
        drag.anchorX = mouseX;
        drag.anchorY = mouseY;
      }
      int x = mouseX;
      int y = mouseY;
      if (drag.axis == DRAG_ROW) y = drag.anchorY;
      if (drag.axis == DRAG_COLUMN) x = drag.anchorX;
      int column = (x - board.left) / board.tileSize;
      int row = (y - board.top) / board.tileSize;
      drag.draggedRow = -1;
      drag.draggedColumn = -1;
      if (drag.axis == DRAG_ROW) {
        board.rowOffsets[row] = LimitToTile(x - drag.referenceX, board.tileSize);
        drag.draggedRow = row;
        WarpPointer(x, drag.referenceY);
        SpringBackColumns(frameMs);
      } else if (drag.axis == DRAG_COLUMN) {
        board.columnOffsets[column] = LimitToTile(y - drag.referenceY, board.tileSize);
        drag.draggedColumn = column;
        WarpPointer(drag.referenceX, y);
        SpringBackRows(frameMs);
      } else if (std::abs(mouseX - drag.referenceX) > 6) {
        // The horizontal test comes first: a diagonal start chooses the row.
        for (int i = 0; i < board.columns; ++i) board.columnOffsets[i] = 0;
        drag.axis = DRAG_ROW;
      } else if (std::abs(mouseY - drag.referenceY) > 6) {
        for (int j = 0; j < board.rows; ++j) board.rowOffsets[j] = 0;
        drag.axis = DRAG_COLUMN;
      } else {
        SpringBackRows(frameMs);
        SpringBackColumns(frameMs);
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
