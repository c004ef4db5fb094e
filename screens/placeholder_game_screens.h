// Stand-ins for the game screen (1), the failed-level screen (8) and the completed-level screen
// (9) until the game's own screens exist. The game screen shows the main layout over
// "art/ui/main.jpg" and opens the new-game screen, the options and the exit confirmation from its
// menu buttons; the result screens show nothing.
#pragma once

#include "app/screen.h"

class CGameScreen : public CScreen {
 public:
  CGameScreen();
  ~CGameScreen() override;
};

class CFailScreen : public CScreen {};

class CCompletedScreen : public CScreen {};
