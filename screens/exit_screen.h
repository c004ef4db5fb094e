// The exit confirmation (screen 7). For now only its layout; its buttons come with the menu screens.
#pragma once

#include "screens/layout_screen.h"

class CExitScreen : public CLayoutScreen {
 public:
  CExitScreen() : CLayoutScreen("resources/exit.but") {}
};
