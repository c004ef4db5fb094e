// HUD buttons changed by the rules. Depends on: gui/button.h, graphics/bitmap.h.
#include "game/hud.h"

#include <cstring>  // std::strcmp

#include "graphics/bitmap.h"
#include "gui/button.h"

namespace {
const char* const kHudLayoutTag = "RESOURCES/MAIN_BUTTONS.BUT";

// NOTE: the HUD is the game screen's own layout, also while a dialog is on top: a plain
// ButtonFind would then give the dialog's button of the same id (the level start card and the
// result screens have fields 2 to 5 too). Buttons of other layouts (tests, tools) are found by id.
// One walk of the list serves both: the fallback is what ButtonFind would give.
CButton* HudFind(int buttonId) {
  CButton* fallback = nullptr;
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    if (button->GetId() != buttonId) continue;
    const char* tag = button->GetLayoutTag();
    if (tag != nullptr && std::strcmp(tag, kHudLayoutTag) == 0) return button;
    if (fallback == nullptr && button->GetLayer() == 0) fallback = button;
  }
  return fallback;
}
}  // namespace

void HudSetText(int buttonId, const char* text) {
  if (CButton* button = HudFind(buttonId)) button->SetText(text);
}

void HudSetVisible(int buttonId, bool visible) {
  if (CButton* button = HudFind(buttonId)) button->SetVisible(visible);
}

void HudSetPosition(int buttonId, int x, int y) {
  if (CButton* button = HudFind(buttonId)) button->SetPosition(x, y);
}

bool HudGetPosition(int buttonId, int* x, int* y) {
  *x = 0;
  *y = 0;
  CButton* button = HudFind(buttonId);
  if (button == nullptr) return false;
  button->GetPosition(x, y);
  return true;
}

void HudSetImage(int buttonId, const char* imageName) {
  CButton* button = HudFind(buttonId);
  if (button == nullptr) return;
  BitmapEntry* image = BitmapFind(imageName);
  for (int state = BUTTON_STATE_NORMAL; state <= BUTTON_STATE_PRESSED; ++state) {
    button->SetImage(state, image);
  }
}

void HudRedrawAll() { ButtonsRedrawAll(); }
