// The result screens pushed over the game screen when a level ends: the completion screen
// (screen 9: time bonus, high score, next level, group completion and award messages) and the
// failure screen (screen 8: a retry while retries are left, otherwise the way back to the menu).
//
//   CCompletedScreen / CFailScreen   the two dialogs
//   ResultTimeBonus                  the timed games' bonus for a play time
//   ResultGoOn / ResultShowAward     follow-up actions of the messages
//   ResultEndGame                    the result page of a random game the player ends
#pragma once

#include <cstdint>

#include "app/engine.h"

class CCompletedScreen : public CScreen {
 public:
  CCompletedScreen();
  ~CCompletedScreen() override;
};

class CFailScreen : public CScreen {
 public:
  CFailScreen();
  ~CFailScreen() override;
};

// trunc(one million / seconds) in double precision; 0 for a play time of 0 or less.
int32_t ResultTimeBonus(float playSeconds);
// After a level: the level start screen, or the idle board once the last level is done.
void ResultGoOn(int buttonId);
// The award message, with no follow-up.
void ResultShowAward(int buttonId);
// Ends the random game in play at the player's word (the pause page's End Game): its result page,
// with its score and high score kept and no time bonus. Nothing in a prepared level or on the
// idle board.
void ResultEndGame();
