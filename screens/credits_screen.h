// The credits (screen 3). For now only its layout; its buttons come with the menu screens.
#pragma once

#include "screens/layout_screen.h"

class CCreditsScreen : public CLayoutScreen {
 public:
  CCreditsScreen() : CLayoutScreen("resources/credits.but") {}
};
