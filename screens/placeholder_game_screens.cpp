// Stand-ins for the game's screens. The game screen reads the high scores and level names and
// saves the progress and settings when it is destroyed at exit.
// Depends on: app/services.h, game/progress.h, gui/button.h, platform/window.h.
#include "screens/placeholder_game_screens.h"

#include "app/services.h"
#include "game/progress.h"
#include "gui/button.h"
#include "platform/window.h"

namespace {
const char* const kMainLayout = "resources/main_buttons.but";

// Menu buttons 1, 2 and 3 open the new-game screen, the options and the exit confirmation.
void MenuButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  switch (button->GetId()) {
    case 1: ScreenPush(SCREEN_NEW_GAME); break;
    case 2: ScreenPush(SCREEN_OPTIONS); break;
    case 3: ScreenPush(SCREEN_EXIT); break;
    default: break;
  }
}
}  // namespace

CGameScreen::CGameScreen() {
  ServicesSetBackground("art/ui/main.jpg");
  ServicesLayoutLoad(kMainLayout);
  ButtonHandlerSet(MenuButtons);
  ProgressReadHighScores();
  ProgressReadLevelNames();
}

CGameScreen::~CGameScreen() {
  const AppSettings& settings = AppSettingsGet();
  ProgressSave(settings.customCursor, settings.music, ServicesDirect3DActive(), WindowIsWindowed());
  ProgressFreeLevelNames();
  ServicesLayoutUnload(kMainLayout);
}
