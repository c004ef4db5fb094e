// The game screen (screen 1): the board at the bottom of the screen stack, its menu buttons, the
// HUD, the idle board with the swaying logo, the pause page, the music, and the save at exit.
//
//   CGameScreen        the screen: update = the game frame and the pause, draw = board and logo
//   GameSaveProgress   writes the record and the changed high scores now (result screens)
//   GameLogoPlace      where the logo's first image goes for a pair of sway angles
#pragma once

#include <cstdint>

#include "app/engine.h"

class CGameScreen : public CScreen {
 public:
  CGameScreen();
  ~CGameScreen() override;
  void Update(uint32_t frameMs) override;
  void Draw(uint32_t frameMs) override;
  bool Still() const override;
};

// The settings of the moment with the record, as the exit does; false when a file failed.
bool GameSaveProgress();

// The logo's first image position for the board rectangle, the width and height of "logoa.bmp"
// and the two sway angles (the second image goes w pixels to the right).
void GameLogoPlace(int imageWidth, int imageHeight, float angle1, float angle2, int* x, int* y);
// Advances the two sway angles by a frame (each kept below 360).
void GameLogoAdvance(float* angle1, float* angle2, uint32_t frameMs);
// Forgets the logo images and angles (tests whose bitmap registry does not outlive them).
void GameLogoReset();
