// The options (screen 2). For now only its layout; its buttons come with the menu screens.
#pragma once

#include "screens/layout_screen.h"

class COptionsScreen : public CLayoutScreen {
 public:
  COptionsScreen() : CLayoutScreen("resources/options.but") {}
};
