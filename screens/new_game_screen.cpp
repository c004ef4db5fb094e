// The new-game screen. Depends on: app/services.h, game/daily.h, game/progress.h, game/rules.h,
// gui/button.h.
#include "screens/new_game_screen.h"

#include "app/engine.h"
#include "game/daily.h"
#include "game/progress.h"
#include "game/rules.h"

namespace {
const char* const kNewGameLayout = "resources/newgame.but";
const char* const kNewGameBonusLayout = "resources/newgame_bonus.but";
const int kDailyButton = 10;

void NewGameButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  int id = button->GetId();
  if (id >= 1 && id <= 8) {
    ScreenPop();  // destroys this screen: the game type's start may push the difficulty screen
    StartGame(static_cast<uint32_t>(id - 1), true);
  } else if (id == 9) {
    ScreenPop();
  } else if (id == kDailyButton) {
    ScreenPop();
    DailyStart();
  }
}
}  // namespace

CNewGameScreen::CNewGameScreen() {
  ServicesLayoutLoad(ProgressRecord().bonusSmall != 0 ? kNewGameBonusLayout : kNewGameLayout);
  ButtonHandlerSet(NewGameButtons);
}

// NOTE: both names, so that a bonus switch changed while the screen is up leaves nothing behind.
CNewGameScreen::~CNewGameScreen() {
  ServicesLayoutUnload(kNewGameLayout);
  ServicesLayoutUnload(kNewGameBonusLayout);
}
