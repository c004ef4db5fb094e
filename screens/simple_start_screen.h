// The difficulty choice (screen 6). For now only its layout; its buttons come with the game
// setup screens.
#pragma once

#include "screens/layout_screen.h"

class CSimpleStartScreen : public CLayoutScreen {
 public:
  CSimpleStartScreen() : CLayoutScreen("resources/startsimple.but") {}
};
