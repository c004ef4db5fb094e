// The screen factory: the engine's message screen, then the registered game's table; any other id
// makes no screen. Depends on: app/game_entry.h, app/message_screen.h, app/screen.h.
#include "app/game_entry.h"
#include "app/message_screen.h"
#include "app/screen.h"

CScreen* ScreenCreate(int id) {
  if (id == SCREEN_MESSAGE) return new CMessageScreen();
  const GameEntryPoints& game = GameRegistered();
  for (int i = 0; i < game.screenCount; ++i) {
    if (game.screens[i].id == id && game.screens[i].create != nullptr) {
      return game.screens[i].create();
    }
  }
  return nullptr;
}
