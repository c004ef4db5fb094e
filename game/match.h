// Matches, combos and cascades: the run scan with wildcards, the group flood fill, the combo list,
// the resolution into score, sounds and pop-ups, the dying animation and the pop-up motion.
//
//   MatchPass      unmarks every cell, scans every row, then every column; marks groups, records
//                  combos
//   DetectCombos   MatchPass, then the mark snapshot
//   ResolveCombos  clears and scores every cell whose snapshot mark is the value (always 1)
//   DyingStep      one step of the 12-frame dying animation (at most one per frame, > 10 ms)
//   PopupAdd / PopupsAdvance  the score pop-ups (drawn by the board drawing)
#pragma once

#include <cstdint>

#include "game/board.h"

constexpr int kComboListSize = 20;
constexpr int kPopupSlots = 16;

struct ComboEntry {
  int32_t x;
  int32_t y;
};

struct Popup {
  float x;
  float riseSpeed;
  float y;
  uint32_t image;  // image id
  float swayPhase;
  bool active;
  int32_t imageIndex;
};

struct MatchState {
  int32_t markSnapshot[kBoardCells];
  ComboEntry combos[kComboListSize];
  int32_t comboCount;      // the game screen zeroes it every frame
  bool comboRecording;     // on from the game screen's creation; off during the move preview
  bool playerMove;         // set by a committed move, cleared by a resolution
  uint32_t dyingClock;
  uint32_t lastDyingStep;
  Popup popups[kPopupSlots];
  int32_t nextPopup;
};

MatchState& MatchGet();
void MatchReset();

void MatchPass();
void DetectCombos();
void ResolveCombos(int32_t markValue);
void DyingStep(uint32_t frameMs);
void PopupAdd(int32_t x, int32_t y, int32_t imageIndex);
void PopupsAdvance(uint32_t frameMs);
