// Help for the player beside the rules: a hint (one move that makes a group now, found by the
// rules engine's own test of a move) and undo (the last moves taken back, in untimed games).
//   HelpRequestHint    H, the pad's Y, the HUD's Hint: the move is shown on the board for a few
//                      seconds (asked while tiles move, it is found once they rest); in normal and
//                      hard levels it costs points
//   HelpRequestUndo    Ctrl+Z, U, the pad's X, the HUD's Undo: the board, score, combo counters
//                      and gravity of before the last move (a move still cascading is taken back
//                      once it settles); up to kUndoSteps moves, untimed games only
//   HelpFrameBegin / HelpFrameEnd   around the game frame: notes the board at rest before a move
//                      and keeps it when the frame turned a line
//   HelpDraw           the hint's marks over the board
//   HelpUsed / HelpNewGame  hints and undo of the game since its start card (the result pages
//                      read them; a new start card or result page starts the count again)
#pragma once

#include <cstdint>
#include <string>

#include "game/rules_engine.h"

constexpr int kUndoSteps = 10;
constexpr uint32_t kHintShownMs = 4000;

struct HelpUsage {
  int hints;
  bool undo;
};

struct HintView {
  bool given;   // a hint was found since the game began
  bool shown;   // its marks are on the board now
  Move move;
};

// The first move (rows top to bottom, then columns left to right; each +1 before -1) that would
// clear tiles at once on the board as it stands; false when none would.
bool HelpFindMove(Move* move);
// Points a hint costs in the game being played: none in random games and easy levels.
int32_t HelpHintCost();
bool HelpUndoAllowed();  // an untimed game is played
void HelpRequestHint();
void HelpRequestUndo();
// playing: a game (not the idle board) with the game screen on top.
void HelpFrameBegin(bool playing);
void HelpFrameEnd(uint32_t frameMs, bool playing);
void HelpDraw();
HelpUsage HelpUsed();
const HintView& HelpHint();
int HelpUndoDepth();
void HelpNewGame();  // no hint, no undo steps, usage zero
// "row 3" / "column 5" and "left", "right", "up", "down" of a move (the dump's words).
std::string HelpLineName(const Move& move);
std::string HelpDirectionName(const Move& move);
