// The difficulty choice (screen 6): buttons 1, 2 and 3 choose easy, normal and hard. In a
// target-score game, normal and hard need the easier group of the same variant completed first;
// then the level select opens when the chosen group is completed, the level start card otherwise.
// Button 20 (Back) goes back to the choice of game type; Escape clicks it (gui/focus).
#pragma once

#include "app/engine.h"

class CSimpleStartScreen : public CScreen {
 public:
  CSimpleStartScreen();
  ~CSimpleStartScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

// The id of the Back button of the difficulty screen and of the level select.
constexpr int kSetupBackButton = 20;

// The difficulty decision for button id (1..3 choose 0..2; any other id takes the common tail
// with difficulty 0), as the handler runs it.
void SimpleStartChoose(int buttonId);
// Back one step: the difficulty screen closes, the board behind becomes the idle board again (the
// new game was never started) and the choice of game type opens.
void SimpleStartBack();
