// HUD buttons changed by the rules. Depends on: gui/button.h, graphics/bitmap.h.
#include "game/hud.h"

#include "graphics/bitmap.h"
#include "gui/button.h"

void HudSetText(int buttonId, const char* text) {
  if (CButton* button = ButtonFind(buttonId)) button->SetText(text);
}

void HudSetVisible(int buttonId, bool visible) {
  if (CButton* button = ButtonFind(buttonId)) button->SetVisible(visible);
}

void HudSetPosition(int buttonId, int x, int y) {
  if (CButton* button = ButtonFind(buttonId)) button->SetPosition(x, y);
}

bool HudGetPosition(int buttonId, int* x, int* y) {
  *x = 0;
  *y = 0;
  CButton* button = ButtonFind(buttonId);
  if (button == nullptr) return false;
  button->GetPosition(x, y);
  return true;
}

void HudSetImage(int buttonId, const char* imageName) {
  CButton* button = ButtonFind(buttonId);
  if (button == nullptr) return;
  BitmapEntry* image = BitmapFind(imageName);
  for (int state = BUTTON_STATE_NORMAL; state <= BUTTON_STATE_PRESSED; ++state) {
    button->SetImage(state, image);
  }
}

void HudRedrawAll() { ButtonsRedrawAll(); }
