// The title screen (screen 14): the title picture, its layout with one hint, and after three
// seconds the game screen, with the introduction pages over it on the first run.
#pragma once

#include <cstdint>

#include "app/engine.h"

enum { TITLE_HINT_COUNT = 22 };

// The hint index to show; advances the one the game state record keeps.
int TitleNextHint();

class CTitleScreen : public CScreen {
 public:
  CTitleScreen();
  ~CTitleScreen() override;
  void Update(uint32_t frameMs) override;

 private:
  uint32_t m_deadlineMs;
};

const char* TitleHint(int index);   // any index; reduced into 0..21 first
