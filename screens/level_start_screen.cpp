// The level start card. Until its layout is loaded it installs no handler, so the handler of the
// screen below stays current while the buttons below are out of reach. The layout is loaded only
// while the card is the top screen: a message shown over the card before the board has filled
// (the award after a group's last level) keeps the pointer until it is answered.
// Depends on: app/services.h, game/board.h, game/replay.h, game/rules.h, game/rules_engine.h,
// gui/button.h.
#include "screens/level_start_screen.h"

#include <cstdio>  // snprintf

#include "app/engine.h"
#include "game/board.h"
#include "game/rules.h"
#include "game/replay.h"
#include "game/rules_engine.h"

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
  RulesStartLevel();  // the groups the fill made count from the start of the level
  ReplayRecordBegin();
}
}  // namespace

CLevelStartScreen::CLevelStartScreen() : m_shown(false) {}

CLevelStartScreen::~CLevelStartScreen() { ServicesLayoutUnload(kLevelStartLayout); }

void CLevelStartScreen::Update(uint32_t frameMs) {
  (void)frameMs;
  // NOTE: loading under another screen would put the card's buttons on the top layer beside that
  // screen's, and its handler in place of that screen's; popping that screen would then lower
  // the card's buttons out of reach for good.
  if (m_shown || BoardGet().fillCount != 0 || !ScreenIsTop(this)) return;
  const GameState& game = GameGet();
  ServicesLayoutLoad(kLevelStartLayout);
  SetNumber(4, "%08lld", game.target);
  SetNumber(5, "%08lld", game.levelHighScore);
  SetNumber(7, "%02lld", static_cast<long long>(game.level) + 1);
  if (game.levelName != nullptr) {
    if (CButton* name = ButtonFind(6)) name->SetText(game.levelName);
  }
  ButtonHandlerSet(LevelStartButtons);
  ScreenRecordTopHandler();
  m_shown = true;
}
