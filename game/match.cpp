// Matches, combos and cascades (placeholder surface; filled in next).
#include "game/match.h"

namespace {
MatchState& State() {
  static MatchState state{};
  return state;
}
}  // namespace

MatchState& MatchGet() { return State(); }
void MatchReset() { State() = MatchState{}; }
void MatchPass() {}
void DetectCombos() {}
void ResolveCombos(int32_t) {}
void DyingStep(uint32_t) {}
void PopupAdd(int32_t, int32_t, int32_t) {}
void PopupsAdvance(uint32_t) {}
