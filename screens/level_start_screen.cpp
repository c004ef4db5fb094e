// The level start card. Until its layout is loaded it installs no handler, so the handler of the
// screen below stays current while the buttons below are out of reach.
// Depends on: app/services.h, game/board.h, game/match.h, game/rules.h, gui/button.h.
#include "screens/level_start_screen.h"

#include <cstdio>  // snprintf

#include "app/services.h"
#include "game/board.h"
#include "game/match.h"
#include "game/rules.h"
#include "gui/button.h"

namespace {
const char* const kLevelStartLayout = "resources/start.but";

void SetNumber(int id, const char* format, long long value) {
  CButton* button = ButtonFind(id);
  if (button == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  button->SetText(text);
}

void LevelStartButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr || button->GetId() != 1) return;
  ScreenPop();  // destroys this screen
  // The groups the fill made count from the start of the level.
  DetectCombos();
  ResolveCombos(1);
}
}  // namespace

CLevelStartScreen::CLevelStartScreen() : m_shown(false) {}

CLevelStartScreen::~CLevelStartScreen() { ServicesLayoutUnload(kLevelStartLayout); }

void CLevelStartScreen::Update(uint32_t frameMs) {
  (void)frameMs;
  if (m_shown || BoardGet().fillCount != 0) return;
  const GameState& game = GameGet();
  ServicesLayoutLoad(kLevelStartLayout);
  SetNumber(4, "%08lld", game.target);
  SetNumber(5, "%08lld", game.levelHighScore);
  SetNumber(7, "%02lld", static_cast<long long>(game.level) + 1);
  if (game.levelName != nullptr) {
    if (CButton* name = ButtonFind(6)) name->SetText(game.levelName);
  }
  ButtonHandlerSet(LevelStartButtons);
  m_shown = true;
}
