// Speed of the two per-frame hot paths on the small 16 x 12 board: the dragged frame's preview
// (backup, ApplyMove, MatchPass, restore) and the possible-group analysis. Goal: each < 10 us.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/board.h"
#include "game/board_input.h"
#include "game/gravity.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/progress.h"
#include "game/rules.h"
#include "platform/input.h"

namespace {
// A full random small board, as a fill from a fixed seed makes it.
void FillSmallBoard() {
  ProgressLoadSettings(true);
  GameGet().type = 1;
  ResetBoard(true);
  GameSrand(12345);
  while (PlaceRandomTile() > 0) {}
}

void BM_DraggedFramePreview(benchmark::State& state) {
  FillSmallBoard();
  CBoard& board = BoardGet();
  DragState& drag = DragGet();
  board.rowOffsets[5] = 20;  // past half the threshold: the preview turns the row
  for (auto _ : state) {
    std::memcpy(drag.backup, board.cells, sizeof drag.backup);
    int32_t threshold = board.moveThreshold;
    board.moveThreshold = threshold >> 1;
    MatchGet().comboRecording = false;
    benchmark::DoNotOptimize(ApplyMove(false));
    std::memcpy(board.cells, drag.backup, sizeof drag.backup);
    board.moveThreshold = threshold;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DraggedFramePreview);

void BM_DraggedFrameUpdateBoard(benchmark::State& state) {
  // The whole UpdateBoard of a held drag, with the pointer inside the board.
  FillSmallBoard();
  BoardGet().fillCount = 0;
  // Pressed on row 5, then 20 pixels to the right: the row is chosen and held.
  const int y = 45 + 5 * 36 + 5;
  InputGet().pointerX = 300;
  InputGet().pointerY = y;
  InputGet().mouseButtons = 1;
  UpdateBoard(16, true);
  InputGet().pointerX = 320;
  UpdateBoard(16, true);
  for (auto _ : state) {
    UpdateBoard(16, true);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DraggedFrameUpdateBoard);

void BM_PossibleGroupAnalysis(benchmark::State& state) {
  FillSmallBoard();
  GroupCandidate candidates[21];
  for (auto _ : state) benchmark::DoNotOptimize(PossibleGroupAnalysis(candidates));
}
BENCHMARK(BM_PossibleGroupAnalysis);
}  // namespace

BENCHMARK_MAIN();
