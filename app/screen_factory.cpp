// The screen factory: one screen class per id of the table; any other id makes no screen.
// Depends on: every screen class (screens/, game/, app/message_screen.h).
#include "app/message_screen.h"
#include "app/screen.h"
#include "game/game_screen.h"
#include "game/result_screens.h"
#include "screens/credits_screen.h"
#include "screens/exit_screen.h"
#include "screens/intro_screen.h"
#include "screens/level_select_screen.h"
#include "screens/level_start_screen.h"
#include "screens/new_game_screen.h"
#include "screens/options_screen.h"
#include "screens/simple_start_screen.h"
#include "screens/title_screen.h"

CScreen* ScreenCreate(int id) {
  switch (id) {
    case SCREEN_GAME: return new CGameScreen();
    case SCREEN_OPTIONS: return new COptionsScreen();
    case SCREEN_CREDITS: return new CCreditsScreen();
    case SCREEN_INTRO: return new CIntroScreen();
    case SCREEN_NEW_GAME: return new CNewGameScreen();
    case SCREEN_SIMPLE_START: return new CSimpleStartScreen();
    case SCREEN_EXIT: return new CExitScreen();
    case SCREEN_FAIL: return new CFailScreen();
    case SCREEN_COMPLETED: return new CCompletedScreen();
    case SCREEN_LEVEL_START: return new CLevelStartScreen();
    case SCREEN_MESSAGE: return new CMessageScreen();
    case SCREEN_LEVEL_SELECT: return new CLevelSelectScreen();
    case SCREEN_TITLE: return new CTitleScreen();
    default: return nullptr;
  }
}
