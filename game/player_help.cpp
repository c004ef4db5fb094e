// Hint and undo.
#include "game/player_help.h"

#include <cstdio>  // snprintf

#include "game/board.h"
#include "game/board_input.h"
#include "game/board_draw.h"
#include "game/gravity.h"
#include "game/hud.h"
#include "game/match.h"
#include "game/replay.h"
#include "game/rules.h"
#include "app/engine.h"

namespace {
const int kHudScoreField = 9;
const int32_t kHintCostNormal = 500;
const int32_t kHintCostHard = 1000;

// Everything a move changes, as it was before the move.
struct BoardSnapshot {
  CBoard board;
  GameState game;
  MatchState match;
  uint32_t random;
};

struct HelpState {
  BoardSnapshot steps[kUndoSteps];
  int depth = 0;              // steps kept; the newest is steps[depth - 1]
  BoardSnapshot before;       // the board at rest when the frame began
  bool beforeTaken = false;
  bool hintWanted = false;
  bool undoWanted = false;
  HintView hint{};
  uint32_t hintMs = 0;        // how long the hint has been shown
  HelpUsage usage{};
  bool imagesLooked = false;
  BitmapEntry* frames[2] = {nullptr, nullptr};  // the board cursor's frames, normal and small
  BitmapEntry* arrows[4] = {nullptr, nullptr, nullptr, nullptr};  // left, right, up, down
};
HelpState& State() {
  static HelpState state;
  return state;
}

bool SameTiles(const CBoard& a, const CBoard& b) {
  for (int i = 0; i < kBoardCells; ++i) {
    if (a.cells[i].kind != b.cells[i].kind) return false;
  }
  return true;
}

void Take(BoardSnapshot* snapshot) {
  snapshot->board = BoardGet();
  snapshot->game = GameGet();
  snapshot->match = MatchGet();
  snapshot->random = GameRandState();
}

void Restore(const BoardSnapshot& snapshot) {
  BoardGet() = snapshot.board;
  // NOTE: the board was noted at the start of the frame that let the line go, while it was still
  // pulled: every line goes back straight, or the next frame would turn it again.
  for (int i = 0; i < kBoardStore; ++i) BoardGet().rowOffsets[i] = BoardGet().columnOffsets[i] = 0;
  BoardInputReset();
  GameGet() = snapshot.game;
  MatchGet() = snapshot.match;
  GameSrand(snapshot.random);
  SetGravity(snapshot.board.gravity);  // the HUD's indicator (the direction is the same: no sound)
  // The score field shows the displayed score only as it moves: it is written at once here.
  char text[32];
  std::snprintf(text, sizeof text, "%08d", GameGet().displayedScore);
  HudSetText(kHudScoreField, text);
  HudRedrawAll();
}

void Keep(const BoardSnapshot& snapshot) {
  HelpState& s = State();
  if (s.depth == kUndoSteps) {
    for (int i = 1; i < kUndoSteps; ++i) s.steps[i - 1] = s.steps[i];
    --s.depth;
  }
  s.steps[s.depth++] = snapshot;
}

void ShowHint() {
  HelpState& s = State();
  s.hintWanted = false;
  Move move;
  if (!HelpFindMove(&move)) {
    s.hint.shown = false;
    return;
  }
  s.hint.given = true;
  s.hint.shown = true;
  s.hint.move = move;
  s.hintMs = 0;
  ++s.usage.hints;
  GameState& game = GameGet();
  const int32_t cost = HelpHintCost();
  game.score = game.score > cost ? game.score - cost : 0;
}

void UndoNow() {
  HelpState& s = State();
  s.undoWanted = false;
  if (s.depth == 0 || !HelpUndoAllowed()) return;
  Restore(s.steps[--s.depth]);
  s.usage.undo = true;
  s.hint.shown = false;
}
}  // namespace

bool HelpFindMove(Move* move) {
  const CBoard& board = BoardGet();
  for (uint32_t axis : {MOVE_ROW, MOVE_COLUMN}) {
    const int lines = axis == MOVE_ROW ? board.rows : board.columns;
    for (int line = 0; line < lines; ++line) {
      for (int direction : {1, -1}) {
        Move candidate;
        candidate.axis = axis;
        candidate.line = line;
        candidate.direction = direction;
        if (RulesMoveWouldMatch(candidate)) {
          *move = candidate;
          return true;
        }
      }
    }
  }
  return false;
}

int32_t HelpHintCost() {
  const GameState& game = GameGet();
  if (!GameHasTarget() || game.level < 12) return 0;
  return game.level < 24 ? kHintCostNormal : kHintCostHard;
}

bool HelpUndoAllowed() { return !GameGet().idle && !GameIsTimed(); }

void HelpRequestHint() {
  if (GameGet().idle) return;
  State().hintWanted = true;
  ReplayRecordHelp('h');
}

void HelpRequestUndo() {
  if (!HelpUndoAllowed() || State().depth == 0) return;
  State().undoWanted = true;
  ReplayRecordHelp('u');
}

void HelpFrameBegin(bool playing) {
  HelpState& s = State();
  s.beforeTaken = false;
  if (!playing || !RulesAtRest()) return;
  // NOTE: a move asked for while tiles moved is served on the first frame of rest.
  if (s.undoWanted) UndoNow();
  if (s.hintWanted) ShowHint();
  if (!HelpUndoAllowed()) return;
  Take(&s.before);
  s.beforeTaken = true;
}

void HelpFrameEnd(uint32_t frameMs, bool playing) {
  HelpState& s = State();
  if (s.hint.shown) {
    s.hintMs += frameMs;
    if (s.hintMs >= kHintShownMs) s.hint.shown = false;
  }
  if (!playing || !s.beforeTaken) return;
  // A board at rest changes its tiles only when a line was turned: that was a move.
  if (SameTiles(s.before.board, BoardGet())) return;
  Keep(s.before);
  s.hint.shown = false;
}

void HelpDraw() {
  HelpState& s = State();
  if (!s.hint.shown) return;
  if (!s.imagesLooked) {
    s.imagesLooked = true;
    s.frames[0] = BitmapFind("boardcursor.bmp");
    s.frames[1] = BitmapFind("sboardcursor.bmp");
    const char* const arrows[4] = {"leftarrow.bmp", "rightarrow.bmp", "uparrow.bmp",
                                   "downarrow.bmp"};
    for (int i = 0; i < 4; ++i) s.arrows[i] = BitmapFind(arrows[i]);
  }
  const CBoard& board = BoardGet();
  const Move& move = s.hint.move;
  const bool row = move.axis == MOVE_ROW;
  const int count = row ? board.columns : board.rows;
  const GfxRect clip{board.left, board.top, board.right, board.bottom};
  BitmapEntry* frame = s.frames[board.columns == 16 ? 1 : 0];
  for (int at = 0; at < count; ++at) {
    const int column = row ? at : move.line;
    const int cellRow = row ? move.line : at;
    BoardDrawImage(board.left + column * board.tileSize, board.top + cellRow * board.tileSize,
                   frame, clip, kGfxTintNone);
  }
  // The way to pull it: an arrow on the line's middle cell, half seen through.
  BitmapEntry* arrow = s.arrows[row ? (move.direction > 0 ? 1 : 0) : (move.direction > 0 ? 3 : 2)];
  const int middle = count / 2;
  const int column = row ? middle : move.line;
  const int cellRow = row ? move.line : middle;
  const int size = arrow != nullptr && arrow->image != nullptr ? GfxImageWidth(arrow->image) : 0;
  BoardDrawImage(board.left + column * board.tileSize + (board.tileSize - size) / 2,
                 board.top + cellRow * board.tileSize + (board.tileSize - size) / 2, arrow, clip,
                 0xC0FFFFFFu);
}

HelpUsage HelpUsed() { return State().usage; }
const HintView& HelpHint() { return State().hint; }
int HelpUndoDepth() { return State().depth; }

void HelpNewGame() {
  HelpState& s = State();
  s.depth = 0;
  s.beforeTaken = false;
  s.hintWanted = false;
  s.undoWanted = false;
  s.hint = HintView{};
  s.hintMs = 0;
  s.usage = HelpUsage{};
}

std::string HelpLineName(const Move& move) {
  return (move.axis == MOVE_ROW ? "row " : "column ") + std::to_string(move.line);
}

std::string HelpDirectionName(const Move& move) {
  if (move.axis == MOVE_ROW) return move.direction > 0 ? "right" : "left";
  return move.direction > 0 ? "down" : "up";
}
