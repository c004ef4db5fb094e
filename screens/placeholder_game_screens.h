// Stand-ins for the game screen (1), the failed-level screen (8) and the completed-level screen
// (9) until the game's own screens exist. The game screen shows the main layout over
// "art/ui/main.jpg"; the result screens show nothing.
#pragma once

#include "app/screen.h"
#include "screens/layout_screen.h"

class CGameScreen : public CLayoutScreen {
 public:
  CGameScreen();
  ~CGameScreen() override;
};

class CFailScreen : public CScreen {};

class CCompletedScreen : public CScreen {};
