// HUD buttons changed by the rules. Depends on: gui/button.h.
#include "game/hud.h"

#include "gui/button.h"

// NOTE: until the button runtime is linked in, the button list is empty, so ButtonFind finds
// nothing and these calls change nothing.
void HudSetText(int buttonId, const char* text) {
  (void)buttonId;
  (void)text;
}

void HudSetVisible(int buttonId, bool visible) {
  (void)buttonId;
  (void)visible;
}

void HudSetPosition(int buttonId, int x, int y) {
  (void)buttonId;
  (void)x;
  (void)y;
}

bool HudGetPosition(int buttonId, int* x, int* y) {
  (void)buttonId;
  *x = 0;
  *y = 0;
  return false;
}

void HudSetImage(int buttonId, const char* imageName) {
  (void)buttonId;
  (void)imageName;
}

void HudRedrawAll() { ButtonsRedrawAll(); }
