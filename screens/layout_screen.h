// A screen that is only its layout: loads it at construction with a handler that reacts to no
// button, unloads it at destruction. The menu screens that come later replace it with their own.
#pragma once

#include <string>

#include "app/screen.h"

class CLayoutScreen : public CScreen {
 public:
  explicit CLayoutScreen(const char* layoutPath);
  ~CLayoutScreen() override;

 private:
  std::string m_layoutPath;
};
