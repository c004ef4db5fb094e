// The level select. Depends on: app/services.h, game/board.h, game/progress.h, game/rules.h,
// gui/button.h, screens/simple_start_screen.h (the Back id).
#include "screens/level_select_screen.h"

#include <cstdio>  // snprintf

#include "app/engine.h"
#include "game/board.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "screens/simple_start_screen.h"

namespace {
const char* const kLevelSelectLayout = "resources/levelselect.but";
const int kLevelsPerGroup = 12;
const int kScoreButtonFirst = 31;  // 31..42: the scores, and what a click starts
const int kHeadingButton = 50;

const char* const kHeadings[3] = {"Completed Easy Levels", "Completed Normal Levels",
                                  "Completed Hard Levels"};

// The difficulty as stored may be anything a caller left there: only 0..2 name a group.
int Difficulty() {
  int difficulty = GameGet().difficulty;
  return difficulty >= 0 && difficulty <= 2 ? difficulty : 0;
}

void LevelSelectButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  if (button->GetId() == kSetupBackButton) {
    LevelSelectBack();
    return;
  }
  int row = button->GetId() - kScoreButtonFirst;
  // NOTE: only the score buttons start a level: a click on a name or the heading would name a
  // level outside the difficulty's twelve.
  if (row < 0 || row >= kLevelsPerGroup) return;
  int level = row + kLevelsPerGroup * Difficulty();
  // NOTE: the level is loaded after the pop: loading writes the game screen's HUD fields, which
  // are found by id among the buttons on top, and this screen's own buttons share those ids.
  ScreenPop();  // destroys this screen
  LoadLevel(level);
  if (GameHasTarget()) ScreenPush(SCREEN_LEVEL_START);
}
}  // namespace

void LevelSelectBack() {
  ScreenPop();  // destroys this screen
  ScreenPush(SCREEN_SIMPLE_START);
}

CLevelSelectScreen::CLevelSelectScreen() {
  ServicesLayoutLoad(kLevelSelectLayout);
  const int small = GameIsSmall() ? 1 : 0;
  const int difficulty = Difficulty();
  const GameStateRecord& record = ProgressRecord();
  const HighScoreTables& scores = ProgressHighScores();
  for (int row = 0; row < kLevelsPerGroup; ++row) {
    int level = row + kLevelsPerGroup * difficulty;
    uint32_t colour = record.allClear[small][level] != 0 ? kLevelClearedColour
                                                         : kLevelNotClearedColour;
    if (CButton* name = ButtonFind(row + 1)) {
      const char* text = ProgressLevelName(level + small * 36);
      if (text != nullptr) name->SetText(text);  // a level without a name keeps the layout's text
      name->SetColour(colour);
    }
    if (CButton* score = ButtonFind(kScoreButtonFirst + row)) {
      char text[16];
      std::snprintf(text, sizeof text, "%08d", static_cast<int>(scores.level[small][level]));
      score->SetText(text);
      score->SetColour(colour);
    }
  }
  if (CButton* heading = ButtonFind(kHeadingButton)) heading->SetText(I18nText(kHeadings[difficulty]));
  ButtonHandlerSet(LevelSelectButtons);
}

CLevelSelectScreen::~CLevelSelectScreen() { ServicesLayoutUnload(kLevelSelectLayout); }
