// The exit confirmation (screen 7): button 1 stays in the game, button 2 quits.
#pragma once

#include "app/engine.h"

class CExitScreen : public CScreen {
 public:
  CExitScreen();
  ~CExitScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};
