// Stand-ins for the game's screens. The game screen reads the high scores and level names and
// saves the progress and settings when it is destroyed at exit.
// Depends on: app/services.h, game/progress.h, platform/window.h.
#include "screens/placeholder_game_screens.h"

#include "app/services.h"
#include "game/progress.h"
#include "platform/window.h"

CGameScreen::CGameScreen() : CLayoutScreen("resources/main_buttons.but") {
  ServicesSetBackground("art/ui/main.jpg");
  ProgressReadHighScores();
  ProgressReadLevelNames();
}

CGameScreen::~CGameScreen() {
  const AppSettings& settings = AppSettingsGet();
  ProgressSave(settings.customCursor, settings.music, ServicesDirect3DActive(), WindowIsWindowed());
  ProgressFreeLevelNames();
}
