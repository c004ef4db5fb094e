// HUD buttons changed by the rules, and the HUD's own target bar. Depends on: gui/button.h,
// gui/behaviour.h, gui/button_services.h (the bar's pieces), graphics/bitmap.h, game/rules.h
// (the score and target the bar shows).
#include "game/hud.h"

#include <cstring>  // std::strcmp

#include "game/rules.h"
#include "app/engine.h"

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

const char* const kTargetProgressBehaviour = "CTargetProgress";
// The bar's window inside its frame image, and the columns it is filled with.
const int kWindowLeft = 2, kWindowTop = 2, kWindowBorder = 4;
const char* const kProgressPiece = "progressfill.bmp";
const char* const kReachedPiece = "progressdone.bmp";

// Drawn before the frame image: the background again under the window (a renderer that keeps
// its picture would keep a longer fill after an undo), then one column per filled pixel.
void TargetProgressDraw(CButton* button, int x, int y) {
  const ButtonServices& services = ButtonServicesGet();
  int width = 0, height = 0;
  button->GetSize(&width, &height);
  if (button->GetLayer() == 0) y += static_cast<int>(SlideOffsetGet());
  if (services.restoreBackground != nullptr) services.restoreBackground(x, y, width, height);
  const GameState& game = GameGet();
  const float progress = HudTargetProgress(game.displayedScore, game.target);
  BitmapEntry* piece = services.findBitmap(progress >= 1.0f ? kReachedPiece : kProgressPiece);
  if (piece == nullptr) return;
  const int filled = static_cast<int>(progress * static_cast<float>(width - kWindowBorder));
  for (int column = 0; column < filled; ++column) {
    services.drawImage(x + kWindowLeft + column, y + kWindowTop, piece, 0xFFFFFFFFu);
  }
}

bool SetShown(int buttonId, bool shown) {
  CButton* button = HudFind(buttonId);
  if (button == nullptr || button->IsVisible() == shown) return false;
  button->SetVisible(shown);
  return true;
}
}  // namespace

void HudSetup() {
  BehaviourRegister(kTargetProgressBehaviour, nullptr, nullptr, TargetProgressDraw, nullptr);
}

float HudTargetProgress(int32_t score, int32_t target) {
  if (target <= 0 || score <= 0) return 0.0f;
  if (score >= target) return 1.0f;
  return static_cast<float>(static_cast<double>(score) / static_cast<double>(target));
}

void HudShowGameButtons(bool playing, bool target, bool undo) {
  bool changed = SetShown(kHudPauseButton, playing);
  changed = SetShown(kHudHintButton, playing) || changed;
  changed = SetShown(kHudUndoButton, playing && undo) || changed;
  changed = SetShown(kHudTargetProgress, playing && target) || changed;
  if (changed) ButtonsRedrawAll();
}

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
