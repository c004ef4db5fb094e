// Gravity, falling and the random fill (placeholder surface; filled in next).
#include "game/gravity.h"

namespace {
FillSchedule& State() {
  static FillSchedule state{0, 0, 3};
  return state;
}
}  // namespace

FillSchedule& FillGet() { return State(); }
void FillReset() { State() = FillSchedule{0, 0, 3}; }
void SetGravity(uint32_t) {}
void FallStep(uint32_t) {}
int PlaceRandomTile() { return 0; }
void FillBatch(uint32_t) {}
