// The difficulty choice (screen 6): buttons 1, 2 and 3 choose easy, normal and hard. In a
// target-score game, normal and hard need the easier group of the same variant completed first;
// then the level select opens when the chosen group is completed, the level start card otherwise.
#pragma once

#include "app/screen.h"

class CSimpleStartScreen : public CScreen {
 public:
  CSimpleStartScreen();
  ~CSimpleStartScreen() override;
};

// The difficulty decision for button id (1..3 choose 0..2; any other id takes the common tail
// with difficulty 0), as the handler runs it.
void SimpleStartChoose(int buttonId);
