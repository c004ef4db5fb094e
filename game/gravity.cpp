// Gravity, the fall step and the random fill.
// Depends on: game/board (cells, generator), game/match (DetectCombos, ResolveCombos),
// game/rules (game type, idle), game/progress (gravity bonus), game/hud, platform/clock.h.
#include "game/gravity.h"

#include "game/board.h"
#include "game/hud.h"
#include "game/images.h"
#include "game/match.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/sounds.h"
#include "app/engine.h"

namespace {
FillSchedule& State() {
  static FillSchedule state{0, 0, 3};
  return state;
}

// One (destination, source) pair of the fall order.
struct FallPair {
  int destinationColumn, destinationRow, sourceColumn, sourceRow;
};

// Visits the pairs of the gravity direction in their order; the visitor returns nothing.
template <typename Visit>
void ForEachFallPair(uint32_t direction, Visit visit) {
  const CBoard& board = BoardGet();
  int columns = board.columns;
  int rows = board.rows;
  switch (direction) {
    case 0:  // down: the source is one row up
      for (int i = 0; i < columns; ++i)
        for (int j = rows - 1; j >= 1; --j) visit(FallPair{i, j, i, j - 1});
      break;
    case 1:  // left: the source is one column right
      for (int i = 0; i < columns - 1; ++i)
        for (int j = 0; j < rows; ++j) visit(FallPair{i, j, i + 1, j});
      break;
    case 2:  // up: the source is one row down
      for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows - 1; ++j) visit(FallPair{i, j, i, j + 1});
      break;
    default:  // right: the source is one column left
      for (int i = columns - 1; i >= 1; --i)
        for (int j = 0; j < rows; ++j) visit(FallPair{i, j, i - 1, j});
      break;
  }
}

bool CanFallInto(const BoardCell& destination, const BoardCell& source) {
  return (destination.kind == Empty || destination.fallOffset != 0) && source.kind != Empty &&
         source.kind != StaticBlock;
}

// The cell beyond (column, row) in the gravity direction has stopped a tile: the board's edge,
// or a tile that is not falling.
bool LandsOn(uint32_t direction, int column, int row) {
  const CBoard& board = BoardGet();
  static const int kStep[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  int c = column + kStep[direction & 3][0];
  int r = row + kStep[direction & 3][1];
  if (c < 0 || c >= board.columns || r < 0 || r >= board.rows) return true;
  const BoardCell& beyond = BoardCellAt(c, r);
  return beyond.kind != Empty && beyond.falling == 0;
}
}  // namespace

FillSchedule& FillGet() { return State(); }
void FillReset() { State() = FillSchedule{0, 0, 3}; }

void SetGravity(uint32_t direction) {
  CBoard& board = BoardGet();
  direction &= 3;
  if (direction != board.gravity) GameSound("gravity");
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) BoardCellAt(i, j).fallOffset = 0;
  }
  board.gravity = direction;
  HudSetImage(30, GameImageName(GameImages().gravityIndicator[direction]));
  HudRedrawAll();
}

void FallStep(uint32_t frameMs) {
  CBoard& board = BoardGet();
  uint32_t direction = board.gravity & 3;
  bool moved = false;
  ForEachFallPair(direction, [&](const FallPair& p) {
    BoardCell& destination = BoardCellAt(p.destinationColumn, p.destinationRow);
    BoardCell& source = BoardCellAt(p.sourceColumn, p.sourceRow);
    if (CanFallInto(destination, source)) {
      if (source.fallOffset < board.tileSize) {
        source.fallOffset += static_cast<int32_t>(frameMs / 2);
        source.falling = 1;
      } else {
        source.fallOffset = 0;
        destination = source;
        if (LandsOn(direction, p.destinationColumn, p.destinationRow)) GameSound("land");
        source.kind = Empty;
        source.image = BoardImageOfKind(Empty);
        moved = true;
      }
    } else {
      source.falling = 0;
      source.fallOffset = 0;
    }
  });
  if (moved) DetectCombos();
}

bool BoardCanFall() {
  bool can = false;
  ForEachFallPair(BoardGet().gravity & 3, [&](const FallPair& p) {
    if (CanFallInto(BoardCellAt(p.destinationColumn, p.destinationRow),
                    BoardCellAt(p.sourceColumn, p.sourceRow))) {
      can = true;
    }
  });
  return can;
}

int PlaceRandomTile() {
  const CBoard& board = BoardGet();
  int empties[kBoardCells];
  int count = 0;
  for (int j = 0; j < board.rows; ++j) {
    for (int i = 0; i < board.columns; ++i) {
      if (BoardCellAt(i, j).kind == Empty) empties[count++] = i * kBoardStore + j;
    }
  }
  if (count == 0) return 0;
  // NOTE: every draw below is made in this exact order, so a seeded level repeats its board.
  int chosen = empties[GameRand() % count];
  BoardCell& cell = BoardGet().cells[chosen];
  cell.dyingCounter = 0;
  cell.kind = GameRand() % 7;
  cell.kind = GameRand() % 7;  // the second draw decides; both are made
  if (ProgressRecord().bonusGravity != 0 && !GameHasTarget()) {
    if ((GameRand() & 0x3FF) < 16) cell.kind = GravityDown + GameRand() % 5;
  }
  if ((GameRand() & 0x3FF) < 16) cell.kind = Wildcard;
  if ((GameRand() & 0x3FF) < 16) cell.kind = StaticBlock;
  cell.image = BoardImageOfKind(cell.kind);
  cell.reserved = 0;
  return count;
}

namespace {
struct FillClock {
  bool own = false;
  uint32_t nowMs = 0;
};
FillClock g_fillClock;
}  // namespace

void FillClockOwn(bool own, uint32_t nowMs) {
  g_fillClock.own = own;
  g_fillClock.nowMs = nowMs;
}

void FillBatch(uint32_t frameMs) {
  (void)frameMs;
  CBoard& board = BoardGet();
  FillSchedule& fill = State();
  if (board.fillCount <= 0) return;
  uint32_t now = g_fillClock.own ? g_fillClock.nowMs : ClockNowMs();
  if (!(now > fill.nextFillTime)) return;
  fill.nextFillTime = now + fill.fillDelay;
  for (int n = 0; n < fill.tilesPerBatch; ++n) {
    if (board.fillCount <= 0) continue;
    if (PlaceRandomTile() > 0) {
      --board.fillCount;
    } else {
      board.fillCount = 0;
    }
  }
  if (board.fillCount == 0 && !GameGet().idle && !GameHasTarget()) {
    DetectCombos();
    ResolveCombos(1);
  }
}
