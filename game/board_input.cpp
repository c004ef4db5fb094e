// The player's input to the board and the game screen's frame. Depends on: game/replay (the
// recorder), game/rules_engine
// (the frame of the rules), game/board (the board's rectangle), game/rules (on top, idle, the
// score), game/hud (the displayed score), platform/input.h (pointer and left button),
// platform/clock.h (the virtual clock).
#include "game/board_input.h"

#include <cstdio>   // snprintf
#include <cstdlib>  // std::abs

#include "game/board.h"
#include "game/hud.h"
#include "game/moves.h"
#include "game/replay.h"
#include "game/screen_ids.h"
#include "game/rules.h"
#include "app/engine.h"

namespace {
struct BoardInputModuleState {
  PointerDrag drag = {MOVE_NONE, -1, -1, 0, 0, 0, 0};
  KeyDrag key = {false, MOVE_NONE, 0, 0};
  PointerWarp warp = nullptr;
};
BoardInputModuleState& State() {
  static BoardInputModuleState state;
  return state;
}

void WarpPointer(int x, int y) {
  // The warp is seen as a pointer move, like the message the system sends after moving it.
  InputState& input = InputGet();
  input.pointerX = x;
  input.pointerY = y;
  if (State().warp != nullptr) State().warp(x, y);
}

BoardInput Held(uint32_t axis, int line, uint32_t pull, int32_t offset) {
  BoardInput held;
  held.held = true;
  held.axis = axis;
  held.line = line;
  held.pull = pull;
  held.offset = offset;
  return held;
}
}  // namespace

const PointerDrag& PointerDragGet() { return State().drag; }
void BoardInputReset() {
  BoardInputModuleState& s = State();
  s.drag = BoardInputModuleState().drag;
  s.key = KeyDrag{false, MOVE_NONE, 0, 0};
}

BoardInput BoardInputRead(bool active) {
  const CBoard& board = BoardGet();
  PointerDrag& drag = State().drag;
  KeyDrag& key = State().key;
  const InputState& input = InputGet();
  const bool leftDown = (input.mouseButtons & 1) != 0;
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
  if (!RulesTakesMoves()) return BoardInput{};  // the board takes nothing while tiles die
  // The mouse button, or a dialog over the board, ends a held key move (the latter counts as a
  // release, as it does for a drag).
  if (leftDown || !active) key.held = false;
  if (key.held) {
    // A one-cell drag held from the keys: the same offset, axis and held line a drag of one tile
    // or more would give; the pointer is not moved.
    drag.anchorX = -1;
    drag.referenceX = input.pointerX;
    drag.referenceY = input.pointerY;
    drag.axis = key.axis;
    drag.line = key.line;
    return Held(key.axis, key.line, key.direction != 0 ? PULL_SET : PULL_RETURN,
                key.direction * board.tileSize);
  }
  if (!active || !leftDown) {
    drag.anchorX = -1;
    drag.referenceX = input.pointerX;
    drag.referenceY = input.pointerY;
    drag.axis = MOVE_NONE;
    return BoardInput{};
  }
  const int mouseX = input.pointerX;
  const int mouseY = input.pointerY;
  const bool inside = mouseX > board.left && mouseX < board.right && mouseY > board.top &&
                      mouseY < board.bottom;
  // Outside the board the held line keeps its offset and its index from the last frame.
  if (!inside) return Held(drag.axis, drag.axis != MOVE_NONE ? drag.line : -1, PULL_KEEP, 0);
  if (drag.anchorX == -1) {
    drag.anchorX = mouseX;
    drag.anchorY = mouseY;
  }
  drag.line = -1;
  if (drag.axis == MOVE_ROW) {
    drag.line = (drag.anchorY - board.top) / board.tileSize;
    WarpPointer(mouseX, drag.referenceY);
    return Held(MOVE_ROW, drag.line, PULL_SET, mouseX - drag.referenceX);
  }
  if (drag.axis == MOVE_COLUMN) {
    drag.line = (drag.anchorX - board.left) / board.tileSize;
    WarpPointer(drag.referenceX, mouseY);
    return Held(MOVE_COLUMN, drag.line, PULL_SET, mouseY - drag.referenceY);
  }
  // The horizontal test comes first: a diagonal start chooses the row.
  if (std::abs(mouseX - drag.referenceX) > 6) {
    drag.axis = MOVE_ROW;
  } else if (std::abs(mouseY - drag.referenceY) > 6) {
    drag.axis = MOVE_COLUMN;
  }
  return Held(drag.axis, -1, PULL_SET, 0);
}

void UpdateBoard(uint32_t frameMs, bool active) { BoardFrame(BoardInputRead(active), frameMs); }

void MovesKeyDragHold(uint32_t axis, int line, int direction) {
  const CBoard& board = BoardGet();
  int count = axis == MOVE_ROW ? board.rows : board.columns;
  if ((axis != MOVE_ROW && axis != MOVE_COLUMN) || line < 0 || line >= count) return;
  State().key = KeyDrag{true, axis, line, direction > 0 ? 1 : (direction < 0 ? -1 : 0)};
}

void MovesKeyDragEnd() { State().key.held = false; }
KeyDrag MovesKeyDragGet() { return State().key; }

void MovesSetPointerWarp(PointerWarp warp) { State().warp = warp; }

void GameFrame(uint32_t frameMs) {
  GameState& game = GameGet();
  const bool onTop = GameScreenOnTop();
  const BoardInput input = BoardInputRead(onTop && !game.idle);
  ReplayRecordFrame(input, frameMs, onTop);
  RulesFrame(input, frameMs);
  const int top = ScreenCurrentId();
  ReplayRecordAfterFrame(top == SCREEN_COMPLETED || top == SCREEN_FAIL);
  GameHudFollow(onTop);
}

void GameHudFollow(bool onTop) {
  GameState& game = GameGet();
  if (!onTop) HudRedrawAll();
  if (game.displayedScore != game.score) {
    int32_t before = game.displayedScore;
    game.displayedScore += (game.score - game.displayedScore) >> 4;
    if (game.displayedScore == before) game.displayedScore = game.score;
    char text[32];
    std::snprintf(text, sizeof text, "%08d", game.displayedScore);
    HudSetText(9, text);
    HudRedrawAll();
  }
}

bool GameStepFrame(uint32_t frameMs) {
  if (!ClockIsVirtual()) ClockUseVirtual(0);
  ClockAdvanceVirtual(frameMs);
  GameFrame(frameMs);
  return RulesAtRest();
}
