// Matches, combos and cascades: run scan, group marking, resolution, dying step, pop-ups.
// Depends on: game/board (cells, generator), game/rules (score), game/gravity (SetGravity),
// game/images (pop-up images), game/sounds.
#include "game/match.h"

#include <cmath>  // std::sin, std::trunc

#include "game/gravity.h"
#include "game/images.h"
#include "game/rules.h"
#include "game/sounds.h"

namespace {
MatchState& State() {
  // The zeroed state would leave comboRecording off and EndRun would record nothing, so it is
  // switched on here and again in MatchReset.
  static MatchState state = [] {
    MatchState initial{};
    initial.comboRecording = true;
    return initial;
  }();
  return state;
}

constexpr int32_t kNoKind = -1;

// Arrows and wildcards join a group of any kind, though in ScanLine only wildcards extend a run of
// another kind.
bool GroupsWith(int32_t kind, int32_t runKind) {
  return kind == runKind || (kind >= GravityDown && kind <= Wildcard);
}

// Marks the connected group of runKind (with arrows and wildcards) from the run's last cell.
void MarkGroup(int startColumn, int startRow, int32_t runKind) {
  CBoard& board = BoardGet();
  BoardCell& start = BoardCellAt(startColumn, startRow);
  // Mark 2 means not yet grouped. A run whose last cell is already 1 was covered by an earlier
  // flood, so there is nothing to do.
  if (start.mark != 2 || !GroupsWith(start.kind, runKind)) return;
  int stack[kBoardCells];
  int depth = 0;
  start.mark = 1;
  stack[depth++] = startColumn * kBoardStore + startRow;
  while (depth > 0) {
    int at = stack[--depth];
    int column = at / kBoardStore;
    int row = at % kBoardStore;
    const int neighbours[4][2] = {{column - 1, row}, {column + 1, row}, {column, row - 1},
                                  {column, row + 1}};
    for (const auto& n : neighbours) {
      // Bounded by the board in play, not by the 16 by 16 store, so cells outside a smaller board
      // are never reached.
      if (n[0] < 0 || n[0] >= board.columns || n[1] < 0 || n[1] >= board.rows) continue;
      BoardCell& cell = BoardCellAt(n[0], n[1]);
      if (cell.mark != 2 || !GroupsWith(cell.kind, runKind)) continue;
      cell.mark = 1;
      // Every cell is marked before it is pushed, so the stack never holds more than 256.
      stack[depth++] = n[0] * kBoardStore + n[1];
    }
  }
}

struct RunScan {
  int32_t kind = kNoKind;
  int32_t length = 0;
  bool previousWildcard = false;
  int lastColumn = 0, lastRow = 0;
  int startColumn = 0, startRow = 0;
};

// The flood can mark more than the run itself: three in a row with a fourth of the same kind below
// one of them marks four cells. The combo is recorded even if the group was already marked, so a
// row and a column crossing in one group give two entries. Entries beyond kComboListSize are
// dropped.
void EndRun(const RunScan& run) {
  if (run.length < 3 || run.kind == StaticBlock || run.kind == kNoKind) return;
  MarkGroup(run.lastColumn, run.lastRow, run.kind);
  MatchState& s = State();
  if (s.comboRecording && s.comboCount < kComboListSize) {
    const BoardCell& start = BoardCellAt(run.startColumn, run.startRow);
    s.combos[s.comboCount].x = start.x;
    s.combos[s.comboCount].y = start.y;
    ++s.comboCount;
  }
}

// One line: count cells from (column, row) stepping by (stepColumn, stepRow).
void ScanLine(int column, int row, int stepColumn, int stepRow, int count) {
  RunScan run;
  for (int n = 0; n < count; ++n, column += stepColumn, row += stepRow) {
    const BoardCell& cell = BoardCellAt(column, row);
    int32_t k = cell.kind;
    if (k == run.kind || k == Wildcard) {
      // A wildcard cannot extend a blank or a static block, so it opens a run of its own kind.
      // Three wildcards in line therefore match by themselves.
      if (k == Wildcard && (run.kind == kNoKind || run.kind == StaticBlock)) {
        run.kind = Wildcard;
        run.length = 0;
        run.startColumn = column;
        run.startRow = row;
      }
      ++run.length;
      run.lastColumn = column;
      run.lastRow = row;
      run.previousWildcard = (k == Wildcard);
    } else {
      EndRun(run);
      if (k == Empty || cell.dyingCounter != 0) {
        run.kind = kNoKind;
        run.length = 0;
        run.previousWildcard = false;
      } else {
        // NOTE: the one wildcard just before this tile counts for both runs.
        run.kind = k;
        // For wildcard, A, A the wildcard's own run ends with length 1, then A starts at 2 and
        // reaches 3, which is a match. The recorded start is the first A, not the wildcard.
        run.length = run.previousWildcard ? 2 : 1;
        run.startColumn = column;
        run.startRow = row;
        run.lastColumn = column;
        run.lastRow = row;
        run.previousWildcard = false;
      }
    }
  }
  // A run that reaches the board edge has no following tile to end it.
  EndRun(run);
}
}  // namespace

MatchState& MatchGet() { return State(); }

void MatchReset() {
  State() = MatchState{};
  State().comboRecording = true;
}

void MatchPass() {
  const CBoard& board = BoardGet();
  // NOTE: every pass starts from unmarked cells. The frame a dying animation ends on leaves the
  // marks of the cells it emptied; a line let go on the next frame would otherwise count those
  // empty cells again as part of its match.
  for (int column = 0; column < board.columns; ++column) {
    for (int row = 0; row < board.rows; ++row) BoardCellAt(column, row).mark = 2;
  }
  for (int row = 0; row < board.rows; ++row) ScanLine(0, row, 1, 0, board.columns);
  for (int column = 0; column < board.columns; ++column) ScanLine(column, 0, 0, 1, board.rows);
}

void DetectCombos() {
  MatchPass();
  const CBoard& board = BoardGet();
  MatchState& s = State();
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      // The copy outlives the live marks, which UpdateBoard sets back to 2 and Preview overwrites
      // later in the same frame.
      s.markSnapshot[i * kBoardStore + j] = BoardCellAt(i, j).mark;
    }
  }
}

// Cells are scored row by row with a rising value: three cells give 100 + 200 + 300 = 600. From
// the ninth cell on each adds 900, which also keeps the pop-up index within 0 to 8.
void ResolveCombos(int32_t markValue) {
  CBoard& board = BoardGet();
  MatchState& s = State();
  GameState& game = GameGet();
  int32_t tileNumber = 1;
  int cleared = 0;
  for (int j = 0; j < board.rows; ++j) {
    for (int i = 0; i < board.columns; ++i) {
      if (s.markSnapshot[i * kBoardStore + j] != markValue) continue;
      BoardCell& cell = BoardCellAt(i, j);
      cell.dyingCounter = 12;
      board.dying = 1;
      if (cell.kind >= GravityDown && cell.kind <= GravityRight) {
        // With several arrows in the cleared cells each one calls this in scan order, so the last
        // has the final word.
        SetGravity(static_cast<uint32_t>(cell.kind - GravityDown));
      }
      PopupAdd(cell.x, cell.y, tileNumber - 1);
      game.score += tileNumber * 100;
      ++cleared;
      if (tileNumber < 9) ++tileNumber;
    }
  }
  if (cleared == 3 || cleared == 4) {
    GameSound("explosionsmall");
  } else if (cleared == 5) {
    GameSound("explosionmedium");
  } else {
    GameSound("explosionbig");
  }
  if (s.comboCount != 0) {
    // The first run after a player's move earns no bonus and only uses up the flag. Without a move
    // behind it, it is a cascade worth 1000.
    if (!s.playerMove) {
      PopupAdd(s.combos[0].x, s.combos[0].y, 11);
      game.score += 1000;
      GameSound("cascade");
    } else {
      s.playerMove = false;
    }
  }
  // Each run after the first adds 500, so a move that makes three runs earns 1000 on top of the
  // tile scores.
  for (int c = 1; c < s.comboCount; ++c) {
    s.playerMove = false;
    PopupAdd(s.combos[c].x, s.combos[c].y, 10);
    game.score += 500;
    GameSound("combo");
  }
}

void DyingStep(uint32_t frameMs) {
  CBoard& board = BoardGet();
  MatchState& s = State();
  s.dyingClock += frameMs;
  // A slow frame still advances a single step. Frames of 5 ms step on every third call, at 15 ms.
  // The unsigned difference stays right when the clock wraps.
  if (s.dyingClock - s.lastDyingStep <= 10) return;
  s.lastDyingStep = s.dyingClock;
  bool anyDying = false;
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      BoardCell& cell = BoardCellAt(i, j);
      if (cell.dyingCounter == 0) continue;
      // Set even for a cell that finishes in this step, so board.dying is cleared one step later,
      // when no counter is left.
      anyDying = true;
      if (cell.dyingCounter >= 0 && cell.dyingCounter <= 12) {
        cell.image = board.dyingImages[cell.dyingCounter];
      }
      --cell.dyingCounter;
      if (cell.dyingCounter <= 0) {
        cell.dyingCounter = 0;
        cell.kind = Empty;
        cell.image = BoardImageOfKind(Empty);
      }
    }
  }
  board.dying = anyDying ? 1 : 0;
}

void PopupAdd(int32_t x, int32_t y, int32_t imageIndex) {
  MatchState& s = State();
  // The slots form a ring and the mask needs kPopupSlots to be a power of two. A seventeenth
  // pop-up replaces the oldest, active or not.
  Popup& slot = s.popups[s.nextPopup & (kPopupSlots - 1)];
  slot.x = static_cast<float>(x);
  slot.y = static_cast<float>(y);
  slot.image = (imageIndex >= 0 && imageIndex < 12) ? GameImages().popups[imageIndex] : 0;
  slot.active = true;
  slot.imageIndex = imageIndex;
  // NOTE: two draws in this order; they are part of a seeded level's repeatable sequence.
  slot.riseSpeed = static_cast<float>(GameRand() & 0x3FF) * 0.09765625f;
  slot.swayPhase = static_cast<float>(GameRand() & 0x3FF) * 0.0001953125f;
  s.nextPopup = (s.nextPopup + 1) & (kPopupSlots - 1);
}

void PopupsAdvance(uint32_t frameMs) {
  const CBoard& board = BoardGet();
  MatchState& s = State();
  float dt = static_cast<float>(frameMs) / 1000.0f;
  for (Popup& p : s.popups) {
    if (!p.active) continue;
    p.swayPhase += 0.1f * dt;
    // The speed grows before it is applied: at 50 with a 40 ms frame it becomes 53 and the pop-up
    // rises 2.12 pixels.
    p.riseSpeed += 75.0f * dt;
    p.x += std::sin(p.swayPhase * 57.288352966308594f) * (p.swayPhase + 0.05f) * 400.0f * dt;
    p.y -= p.riseSpeed * dt;
    // Compared as truncated floats: a stray position never overflows an integer conversion.
    float x = std::trunc(p.x);
    float y = std::trunc(p.y);
    // A pop-up lives until it is 32 pixels outside the board. The negated form also retires one
    // whose position is not a number, since every comparison with it is false.
    if (!(x >= static_cast<float>(board.left - 32) && x < static_cast<float>(board.right + 32) &&
          y >= static_cast<float>(board.top - 32) && y < static_cast<float>(board.bottom + 32))) {
      p.active = false;
    }
  }
}
