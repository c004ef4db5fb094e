// The game screen's HUD buttons as the rules change them: found by id on every call (a layout
// without the button is no error: nothing happens).
#pragma once

void HudSetText(int buttonId, const char* text);
void HudSetVisible(int buttonId, bool visible);
void HudSetPosition(int buttonId, int x, int y);
bool HudGetPosition(int buttonId, int* x, int* y);
void HudSetImage(int buttonId, const char* imageName);
void HudRedrawAll();
