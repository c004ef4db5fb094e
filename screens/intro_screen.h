// The introduction pages (screen 4): four layouts shown one after the other; button 1 moves on,
// and on the last page closes the introduction.
#pragma once

#include "app/screen.h"

class CIntroScreen : public CScreen {
 public:
  CIntroScreen();
  ~CIntroScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

int IntroPageIndex();  // the page on show
