// The game's screen ids: the keys of its screen table (program/tumbrix.cpp) and what the screens
// push and replace. 0, 11 (the message screen) and below 0 are the engine's own: registration
// refuses a table that uses one (GameScreenIdIsReserved, app/game_entry.h).
#pragma once

enum GameScreenId : int {
  SCREEN_GAME = 1,
  SCREEN_OPTIONS = 2,
  SCREEN_CREDITS = 3,
  SCREEN_INTRO = 4,
  SCREEN_NEW_GAME = 5,
  SCREEN_SIMPLE_START = 6,
  SCREEN_EXIT = 7,
  SCREEN_FAIL = 8,
  SCREEN_COMPLETED = 9,
  SCREEN_LEVEL_START = 10,
  SCREEN_LEVEL_SELECT = 12,
  SCREEN_TITLE = 14,
  SCREEN_STATISTICS = 15,
  SCREEN_SCORE_TABLES = 16,
};
