// The choice of game type (screen 5): buttons 1 to 8 start game types 0 to 7, button 9 closes.
// The layout with the small-board types is used while the bonus small tiles are switched on.
#pragma once

#include "app/engine.h"

class CNewGameScreen : public CScreen {
 public:
  CNewGameScreen();
  ~CNewGameScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};
