// The level start card (screen 10) of a target-score level: the target, the high score, the level
// number and name. Its layout appears in the first frame after the board behind has filled;
// button 1 starts the level.
#pragma once

#include "app/engine.h"

class CLevelStartScreen : public CScreen {
 public:
  CLevelStartScreen();
  ~CLevelStartScreen() override;
  void Update(uint32_t frameMs) override;
  bool Still() const override { return m_shown; }  // once shown, the card waits for a click

 private:
  bool m_shown;  // the layout has been loaded
};
