// Stand-ins for the game's screens. Depends on: app/services.h.
#include "screens/placeholder_game_screens.h"

#include "app/services.h"

CGameScreen::CGameScreen() : CLayoutScreen("resources/main_buttons.but") {
  ServicesSetBackground("art/ui/main.jpg");
}
