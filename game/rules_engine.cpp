// The rules engine's frame and its moves. Depends on: game/moves (the board's part of a frame),
// game/match, game/gravity (fill, falling), game/rules (target, rules, game state, on top),
// game/board, platform/clock.h (the virtual clock).
#include "game/rules_engine.h"

#include <algorithm>  // std::max, std::min
#include <cstring>    // memcpy

#include "game/board.h"
#include "game/gravity.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/rules.h"
#include "app/engine.h"

namespace {
// Three cells in a line that could be part of a run: alive tiles that are neither empty nor
// static, all of one kind but for wildcards. Every run holds three such cells in a row (the
// converse does not hold: W W A is no run), so it only rules boards out for the match pass.
bool MayRun(const BoardCell& a, const BoardCell& b, const BoardCell& c) {
  int32_t kind = -1;
  for (const BoardCell* cell : {&a, &b, &c}) {
    if (cell->kind == Empty || cell->kind == StaticBlock || cell->dyingCounter != 0) return false;
    if (cell->kind == Wildcard) continue;
    if (kind >= 0 && cell->kind != kind) return false;
    kind = cell->kind;
  }
  return true;
}

// Whether three cells in a row along the turned line or across it could form a run: on a board
// at rest every new run holds a cell of the turned line.
bool TurnedLineMayRun(const CBoard& board, bool row, int line) {
  const int along = row ? board.columns : board.rows;
  const int across = row ? board.rows : board.columns;
  auto cell = [&](int a, int c) -> const BoardCell& {  // a along the line, c across it
    return row ? board.cells[a * kBoardStore + c] : board.cells[c * kBoardStore + a];
  };
  for (int a = 0; a + 2 < along; ++a)
    if (MayRun(cell(a, line), cell(a + 1, line), cell(a + 2, line))) return true;
  for (int a = 0; a < along; ++a)
    for (int c = std::max(0, line - 2); c <= line && c + 2 < across; ++c)
      if (MayRun(cell(a, c), cell(a, c + 1), cell(a, c + 2))) return true;
  return false;
}

bool MoveOnBoard(const Move& move) {
  const CBoard& board = BoardGet();
  if (move.direction == 0) return false;
  if (move.axis == MOVE_ROW) return move.line >= 0 && move.line < board.rows;
  if (move.axis == MOVE_COLUMN) return move.line >= 0 && move.line < board.columns;
  return false;
}
}  // namespace

void RulesFrame(const BoardInput& input, uint32_t frameMs) {
  GameState& game = GameGet();
  CBoard& board = BoardGet();
  MatchGet().comboCount = 0;
  const bool onTop = GameScreenOnTop();
  BoardFrame(onTop && !game.idle ? input : BoardInput{}, frameMs);
  if (GameHasTarget() && game.target == 0) ComputeTarget();
  if (board.fillCount > 0) {
    FillBatch(frameMs);
  } else if (onTop) {
    RunRules(frameMs);
  }
}

bool RulesStep(const BoardInput& input, uint32_t frameMs) {
  if (!ClockIsVirtual()) ClockUseVirtual(0);
  ClockAdvanceVirtual(frameMs);
  RulesFrame(input, frameMs);
  return RulesAtRest();
}

int RulesPlayMove(const Move& move, uint32_t frameMs) {
  if (!MoveOnBoard(move) || !RulesTakesMoves()) return 0;
  BoardInput hold;
  hold.held = true;
  hold.axis = move.axis;
  hold.line = move.line;
  hold.pull = PULL_SET;
  hold.offset = (move.direction > 0 ? 1 : -1) * BoardGet().tileSize;
  const int cells = std::max(1, move.cells);
  const int holdFrames = std::max(1, move.holdFrames);
  int frames = 0;
  for (int cell = 0; cell < cells; ++cell) {
    for (int wait = 0; cell > 0 && !RulesTakesMoves() && wait < 2000; ++wait) {
      RulesStep(BoardInput{}, frameMs);
      ++frames;
    }
    for (int n = 0; n < holdFrames; ++n) {
      RulesStep(hold, frameMs);
      ++frames;
    }
    RulesStep(BoardInput{}, frameMs);
    ++frames;
  }
  return frames;
}

bool RulesTakesMoves() { return BoardGet().dying == 0; }

bool RulesAtRest() {
  const CBoard& board = BoardGet();
  return !board.dying && board.fillCount == 0 && MatchGet().comboCount == 0 && !BoardCanFall();
}

bool RulesMoveWouldMatch(const Move& move) {
  static BoardCell backup[kBoardCells];
  if (!MoveOnBoard(move)) return false;
  CBoard& board = BoardGet();
  MatchState& match = MatchGet();
  const bool row = move.axis == MOVE_ROW;
  std::memcpy(backup, board.cells, sizeof backup);
  TurnLine(row, move.line, move.direction);
  bool clears = false;
  if (TurnedLineMayRun(board, row, move.line)) {
    const bool recording = match.comboRecording;
    match.comboRecording = false;
    MatchPass();
    for (int i = 0; i < board.columns && !clears; ++i)
      for (int j = 0; j < board.rows && !clears; ++j) clears = BoardCellAt(i, j).mark == 1;
    match.comboRecording = recording;
  }
  std::memcpy(board.cells, backup, sizeof backup);
  return clears;
}

void RulesStartLevel() {
  // The groups the level begins with count from its start.
  DetectCombos();
  ResolveCombos(1);
}

void RulesReset() {
  MatchReset();
  DragReset();
  FillReset();
}
