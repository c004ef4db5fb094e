// The choice of game type (screen 5). For now only its layout; its buttons come with the game
// setup screens.
#pragma once

#include "screens/layout_screen.h"

class CNewGameScreen : public CLayoutScreen {
 public:
  CNewGameScreen() : CLayoutScreen("resources/newgame.but") {}
};
