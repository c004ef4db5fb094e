// The credits (screen 3): its layout; button 1 closes it.
#pragma once

#include "app/engine.h"

class CCreditsScreen : public CScreen {
 public:
  CCreditsScreen();
  ~CCreditsScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};
