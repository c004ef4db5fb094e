// The level select (screen 12). For now only its layout; its buttons come with the game setup
// screens.
#pragma once

#include "screens/layout_screen.h"

class CLevelSelectScreen : public CLayoutScreen {
 public:
  CLevelSelectScreen() : CLayoutScreen("resources/levelselect.but") {}
};
