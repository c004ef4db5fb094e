// The introduction pages (screen 4). For now only its layout; its buttons come with the menu screens.
#pragma once

#include "screens/layout_screen.h"

class CIntroScreen : public CLayoutScreen {
 public:
  CIntroScreen() : CLayoutScreen("resources/intro.but") {}
};
