// The level select (screen 12): the twelve levels of the chosen difficulty with their names and
// untimed high scores, white when the level was cleared completely and red otherwise; buttons
// 31 to 42 start a level. Button 20 (Back) goes back to the difficulty; Escape clicks it
// (gui/focus).
#pragma once

#include "app/engine.h"

class CLevelSelectScreen : public CScreen {
 public:
  CLevelSelectScreen();
  ~CLevelSelectScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

// Back one step: the level select closes and the difficulty screen opens again.
void LevelSelectBack();

// Text colours (red in the lowest byte) of a level's name and score.
constexpr uint32_t kLevelClearedColour = 0xFFFFFFFFu;
constexpr uint32_t kLevelNotClearedColour = 0xFF0000FFu;
