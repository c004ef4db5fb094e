// The rules engine: one game advanced frame by frame from moves. The game screen, the level tools
// and the tests all play through it, so a move scores the same wherever it is made.
//
// The engine never reads the mouse, the keys or the pad and never draws. Each frame takes a
// BoardInput (what the player does with the board in that frame): the game screen makes it from
// the pointer, the keys and the pad (game/board_input.h); a Move makes it for tools, hints and
// replays (RulesPlayMove). The board drawing, the board cursor and the HUD's score follow stay
// with the screens.
//
// A move is one line pulled one cell one way and held there, then let go: on the let-go frame the
// line turns ("click"), the matches it made are resolved, and the frames after it fall, cascade
// and score. While tiles are dying the board takes no input at all (a move begun then is refused).
// A level is set up with the game's own calls (StartGame, ChooseDifficulty, LoadLevel in
// game/rules.h and game/board.h); its start card's Start is RulesStartLevel.
//
//   Move / BoardInput    a move, and one frame of input
//   RulesFrame           one frame of the rules (the game screen's frame without input and HUD)
//   RulesStep            RulesFrame on the virtual clock; true when the board is at rest
//   RulesPlayMove        a whole move: hold frames, then the let-go frame
//   RulesTakesMoves      whether a move begun now is taken (no tile dying)
//   RulesAtRest          nothing dying, falling, filling or just matched
//   RulesMoveWouldMatch  whether a move would clear tiles at once (the drag preview's ticks)
//   RulesStartLevel      the start card's Start: the groups the level begins with count
//   RulesReset           matches, the held line's view and the fill schedule back to a fresh run
//
// Example (a tool playing a level already loaded):
//   RulesStartLevel();
//   while (!RulesStep(BoardInput{}, 15)) {}
//   RulesPlayMove(Move{MOVE_ROW, 3, +1}, 15);
//   while (!RulesStep(BoardInput{}, 15)) {}
#pragma once

#include <cstdint>

// The axis of a line (the same values as the held line's DragAxis in game/moves.h).
enum MoveAxis : uint32_t { MOVE_NONE = 0, MOVE_ROW = 1, MOVE_COLUMN = 2 };

struct Move {
  uint32_t axis = MOVE_ROW;  // MOVE_ROW (turned sideways) or MOVE_COLUMN (up and down)
  int line = 0;              // the row or column index
  int direction = 1;         // +1 right or down, -1 left or up
  int cells = 1;             // cells turned; each is held and let go on its own
  int holdFrames = 1;        // frames each cell is held pulled before the let-go (at least 1)
};

// How the held line's axis moves this frame when a line is held (BoardInput::pull).
enum LinePull : uint32_t {
  PULL_SET = 0,     // the line goes to `offset` (the other lines of its axis stay as they are)
  PULL_KEEP = 1,    // every line of the axis keeps its offset (the pointer has left the board)
  PULL_RETURN = 2,  // every line of the axis springs back (a key move taken back to its place)
};

// One frame of what the player does with the board.
//   held false                  nothing holds the board: a line pulled past its threshold turns
//                               (the let-go), every other offset springs back
//   held, axis MOVE_NONE        pressed, no line chosen yet: every offset springs back
//   held, axis, line -1         the axis is chosen, no line yet: the other axis's lines are put
//                               straight back in place
//   held, axis, line            the line is held (pull says how); the other axis springs back;
//                               the preview ticks the runs the held line would make
struct BoardInput {
  bool held = false;
  uint32_t axis = MOVE_NONE;
  int line = -1;
  uint32_t pull = PULL_SET;
  int32_t offset = 0;  // pixels, kept within one tile; + right or down
};

// One frame: the board (dying step, the input, the preview, falling, pop-ups), the target of a
// new target level, then the random fill or the rules (resolution, possible-group analysis, level
// end, timer). Under a dialog (or on the idle board) the input counts as a let-go.
void RulesFrame(const BoardInput& input, uint32_t frameMs);
// RulesFrame after advancing the virtual clock by frameMs (switching to it when the real clock is
// in use); returns RulesAtRest().
bool RulesStep(const BoardInput& input, uint32_t frameMs);
// Plays the move through RulesStep: per cell, holdFrames frames holding the line a whole tile
// that way, then one frame letting go; before a further cell, let-go frames until the board takes
// moves again (at most 2000). Returns the frames run, 0 when the board did not take the move (a
// tile dying, a line or axis that is not on the board, or a direction of 0).
int RulesPlayMove(const Move& move, uint32_t frameMs);

bool RulesTakesMoves();
bool RulesAtRest();
// The one-cell turn of the move on the board as it stands, then the match pass without recording
// combos; the board is put back. Meant for a board at rest.
bool RulesMoveWouldMatch(const Move& move);
void RulesStartLevel();
void RulesReset();
