// The game screen's HUD buttons as the rules change them: found by id on every call (a layout
// without the button is no error: nothing happens).
//   HudSetup           registers the HUD's own behaviours (before the layout loads)
//   HudTargetProgress  how far a score has come toward the target, 0 to 1
//   HudShowGameButtons the HUD's game buttons and the target bar shown as the game needs
#pragma once

#include <cstdint>

void HudSetText(int buttonId, const char* text);
void HudSetVisible(int buttonId, bool visible);
void HudSetPosition(int buttonId, int x, int y);
bool HudGetPosition(int buttonId, int* x, int* y);
void HudSetImage(int buttonId, const char* imageName);
void HudRedrawAll();

// Ids of the HUD's helpers in the game screen's layout.
constexpr int kHudHintButton = 42;
constexpr int kHudUndoButton = 43;
constexpr int kHudPauseButton = 41;
constexpr int kHudTargetProgress = 45;

// The behaviour the layout gives the target bar ("CTargetProgress"): it fills the bar's window
// as the displayed score nears the target.
void HudSetup();
// score / target held to 0 to 1; 0 while the target is not yet computed.
float HudTargetProgress(int32_t score, int32_t target);
// Pause and Hint shown in every game, Undo in untimed ones, the target bar in target games; all
// hidden on the idle board.
void HudShowGameButtons(bool playing, bool target, bool undo);
