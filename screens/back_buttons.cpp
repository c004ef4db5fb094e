// The Back buttons of the screens' layouts. Depends on: nothing but the standard library.
#include "screens/back_buttons.h"

#include <cstring>  // strcmp

namespace {
struct BackButton {
  const char* layoutTag;
  int id;
};
// NOTE: only dialogs whose Back leaves nothing undone: a result page's "Main Menu" ends the run of
// levels, so Escape does not press it by itself. The pause page is not listed: Escape while it is
// shown does nothing, as it always has (Enter, Space or the pad's A on Resume go on).
const BackButton kBackButtons[] = {
    {"RESOURCES/OPTIONS.BUT", 7},        // Close
    {"RESOURCES/CREDITS.BUT", 1},        // Close
    {"RESOURCES/EXIT.BUT", 1},           // Keep Playing
    {"RESOURCES/NEWGAME.BUT", 9},        // Cancel
    {"RESOURCES/NEWGAME_BONUS.BUT", 9},  // Cancel
    {"RESOURCES/STARTSIMPLE.BUT", 20},   // Back (to the choice of game)
    {"RESOURCES/LEVELSELECT.BUT", 20},   // Back (to the difficulty)
    {"RESOURCES/STATISTICS.BUT", 2},     // Back (to the game)
    {"RESOURCES/SCORETABLES.BUT", 2},    // Back (to the statistics)
    {"RESOURCES/INTRO.BUT", 3},          // Close (How to Play, every page)
    {"RESOURCES/INTRO1.BUT", 3},
    {"RESOURCES/INTRO2.BUT", 3},
    {"RESOURCES/INTRO3.BUT", 3},
};
}  // namespace

int ScreensBackButton(const char* layoutTag) {
  if (layoutTag == nullptr) return 0;
  for (const BackButton& back : kBackButtons) {
    if (std::strcmp(back.layoutTag, layoutTag) == 0) return back.id;
  }
  return 0;
}

namespace {
const BackButton kMainButtons[] = {
    {"RESOURCES/COMPLETED.BUT", 5},  // Next Level
    {"RESOURCES/COMPLETEDHISCORE.BUT", 5},
    {"RESOURCES/COMPLETEDTIME.BUT", 5},
    {"RESOURCES/COMPLETEDHISCORETIME.BUT", 5},
    {"RESOURCES/COMPLETEDSIMPLE.BUT", 5},  // Next Board
    {"RESOURCES/COMPLETEDSIMPLEHISCORE.BUT", 5},
    {"RESOURCES/COMPLETEDSIMPLETIME.BUT", 5},
    {"RESOURCES/COMPLETEDSIMPLETIMEHISCORE.BUT", 5},
    {"RESOURCES/FAILLEVEL.BUT", 1},  // Try Again
    {"RESOURCES/FAILTIME.BUT", 1},
};
}  // namespace

int ScreensMainButton(const char* layoutTag) {
  if (layoutTag == nullptr) return 0;
  for (const BackButton& main : kMainButtons) {
    if (std::strcmp(main.layoutTag, layoutTag) == 0) return main.id;
  }
  return 0;
}
