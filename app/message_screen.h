// The message screen (screen 11): shows the layout named in the message request and, on a click
// of a button with a non-zero id, closes itself, pushes the follow-up screen and runs the
// follow-up action. A missing layout is fatal: the install is damaged.
#pragma once

#include <string>

#include "app/screen.h"

class CMessageScreen : public CScreen {
 public:
  CMessageScreen();
  ~CMessageScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself

 private:
  std::string m_layoutName;
};
