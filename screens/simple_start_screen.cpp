// The difficulty screen. Depends on: app/services.h, game/board.h, game/progress.h,
// game/rules.h, gui/button.h.
#include "screens/simple_start_screen.h"

#include "app/engine.h"
#include "game/board.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/screen_ids.h"

namespace {
const char* const kSimpleStartLayout = "resources/startsimple.but";

// Shown when normal or hard is chosen before the easier group is done.
const char* const kNeedsEasierGroup[3] = {nullptr, "resources/completenovice.but",
                                          "resources/completeseasoned.but"};

void SimpleStartButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  if (button->GetId() == kSetupBackButton) {
    SimpleStartBack();
    return;
  }
  SimpleStartChoose(button->GetId());
}
}  // namespace

void SimpleStartChoose(int buttonId) {
  GameState& game = GameGet();
  const bool target = GameHasTarget();
  const int small = GameIsSmall() ? 1 : 0;
  GameStateRecord& record = ProgressRecord();
  int difficulty = 0;
  if (buttonId >= 1 && buttonId <= 3) {
    difficulty = buttonId - 1;
    // The check uses the completions of this variant's own timing.
    if (target && difficulty > 0 && record.groupCompleted[GameCombination()][difficulty - 1] == 0) {
      ScreenShowMessage(kNeedsEasierGroup[difficulty], 0, nullptr);
      return;
    }
  }
  // NOTE: the pop comes first so that a level loaded below writes the game screen's HUD fields,
  // which are found by id among the buttons on top, and not this screen's buttons.
  ScreenPop();  // destroys this screen
  if (buttonId >= 1 && buttonId <= 3) {
    ChooseDifficulty(difficulty);  // the timer rate; games without target load 12 * d
  }
  if (!target) return;
  // NOTE: from here on the untimed completions and furthest level of the board size count, for
  // timed games as well.
  if (record.groupCompleted[small][difficulty] != 0) {
    BoardGet().fillCount = 0;
    game.difficulty = difficulty;
    ScreenPush(SCREEN_LEVEL_SELECT);
  } else {
    LoadLevel(record.furthestLevel[small]);
    ScreenPush(SCREEN_LEVEL_START);
  }
}

void SimpleStartBack() {
  ScreenPop();  // destroys this screen
  EnterIdleBoard();
  ScreenPush(SCREEN_NEW_GAME);
}

CSimpleStartScreen::CSimpleStartScreen() {
  ServicesLayoutLoad(kSimpleStartLayout);
  ButtonHandlerSet(SimpleStartButtons);
}

CSimpleStartScreen::~CSimpleStartScreen() { ServicesLayoutUnload(kSimpleStartLayout); }
