// Row and column moves (placeholder surface; filled in next).
#include "game/moves.h"

namespace {
struct MovesModuleState {
  DragState drag{};
  PointerWarp warp = nullptr;
};
MovesModuleState& State() {
  static MovesModuleState state;
  return state;
}
}  // namespace

DragState& DragGet() { return State().drag; }
void DragReset() { State().drag = DragState{}; }
void UpdateBoard(uint32_t, bool) {}
int ApplyMove(bool) { return 1; }
void SpringBackRows(uint32_t) {}
void SpringBackColumns(uint32_t) {}
void MovesSetPointerWarp(PointerWarp warp) { State().warp = warp; }
