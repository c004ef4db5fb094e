// The introduction pages (screen 4, How to Play): four layouts shown one after the other; button 1
// moves on (on the last page it closes the introduction), 2 goes back a page, 3 (and Escape)
// closes it from any page.
#pragma once

#include "app/engine.h"

class CIntroScreen : public CScreen {
 public:
  CIntroScreen();
  ~CIntroScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

int IntroPageIndex();  // the page on show
