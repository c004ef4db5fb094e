// The options (screen 2): display mode, renderer, music, the music and effects volume, the game's
// own pointer, credits, the introduction, and the three bonus switches once their group of levels has been completed.
#pragma once

#include <string>

#include "app/engine.h"

class COptionsScreen : public CScreen {
 public:
  COptionsScreen();
  ~COptionsScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

// The bonus switches, in button order (30, 31, 32; captions on 40, 41, 42).
enum OptionsBonus { BONUS_3D_TILES = 0, BONUS_GRAVITY_TILES = 1, BONUS_SMALL_TILES = 2 };
// Earned when the normal untimed board's group of that difficulty (easy, normal, hard) is done.
bool OptionsBonusEarned(int bonus);
const char* OptionsBonusCaption(int bonus, bool on);
// The caption of a volume (audio/volume.h kind): "Music: 70%", "Effects: 100%".
std::string OptionsVolumeCaption(int kind, int percent);
// "Language: Automatic", or the chosen language by its own name, in the current language.
std::string OptionsLanguageCaption(const char* choice);
