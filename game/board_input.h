// The player's hands on the board: the pointer's drag and the board cursor's held key move turned
// into the BoardInput of a frame (game/rules_engine.h), and the game screen's frame built on it.
//
//   BoardInputRead   this frame's input from the pointer, the left button and the held key move
//   UpdateBoard      BoardInputRead, then the board's part of the frame (BoardFrame)
//   MovesKeyDrag     a one-cell move held from the keyboard or a gamepad (game/board_cursor.h):
//                    while held, the line sits one tile that way, previewed like a drag; let go, it
//                    is turned by the same let-go as a drag's
//   GameFrame        the game screen's frame without drawing: the input, RulesFrame, the HUD's
//                    redraw under a dialog and the displayed score's follow
//   GameHudFollow    GameFrame's end: the HUD redrawn under a dialog, the displayed score's follow
//   GameStepFrame    GameFrame on the virtual clock, for tests
#pragma once

#include <cstdint>

#include "game/rules_engine.h"

// The pointer's drag: where it was pressed and which axis it chose.
struct PointerDrag {
  uint32_t axis;       // MOVE_NONE until the pointer has moved more than 6 pixels one way
  int32_t line;        // the line it holds; -1 none yet
  int32_t anchorX;     // -1 = no anchor
  int32_t anchorY;
  int32_t referenceX;  // pointer where the button went down (or of the last frame up)
  int32_t referenceY;
  int32_t pressed;     // 1 from the first frame with the button down until it is let go
};
const PointerDrag& PointerDragGet();
// The pointer's drag and the held key move forgotten (a new run).
void BoardInputReset();

// active: a game is played with the game screen on top; otherwise whatever is held counts as let
// go. While tiles are dying only the button's press is noted (the board takes no input then).
BoardInput BoardInputRead(bool active);
void UpdateBoard(uint32_t frameMs, bool active);

// A held keyboard or pad move: one line, one cell, +1 (right or down), -1 (left or up), or 0
// (back in its place while still held).
struct KeyDrag {
  bool held;
  uint32_t axis;   // MOVE_ROW or MOVE_COLUMN
  int line;        // row or column index
  int direction;
};
void MovesKeyDragHold(uint32_t axis, int line, int direction);
void MovesKeyDragEnd();  // let go: the next board update releases it like a drag
KeyDrag MovesKeyDragGet();

// Moves the system pointer (picture pixels) to hold it on the dragged line. Defaults to writing
// the polled input state; the platform layer installs the real warp.
typedef void (*PointerWarp)(int x, int y);
void MovesSetPointerWarp(PointerWarp warp);

void GameFrame(uint32_t frameMs);
void GameHudFollow(bool onTop);
// Advances the virtual clock by frameMs (switching to it when the real clock is in use), runs
// GameFrame, and returns RulesAtRest().
bool GameStepFrame(uint32_t frameMs);
