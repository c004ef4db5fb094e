// The result screens. Depends on: game/rules (game state, group completion, idle board),
// game/board (LoadLevel), game/progress (high scores), game/game_screen (the save),
// game/sounds, app/services.h (layouts), gui/button.h.
#include "game/result_screens.h"

#include <cstdio>  // snprintf
#include <string>

#include "app/services.h"
#include "game/board.h"
#include "game/game_screen.h"
#include "game/hud.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "game/sounds.h"
#include "gui/button.h"

namespace {
// [target][timed][new high score]
const char* const kCompletedLayouts[2][2][2] = {
    {{"resources/completedsimple.but", "resources/completedsimplehiscore.but"},
     {"resources/completedsimpletime.but", "resources/completedsimpletimehiscore.but"}},
    {{"resources/completed.but", "resources/completedhiscore.but"},
     {"resources/completedtime.but", "resources/completedhiscoretime.but"}},
};
const char* const kFailTime = "resources/failtime.but";
const char* const kFailLevel = "resources/faillevel.but";
const char* const kWonAward = "resources/wonaward.but";

void ShowNumber(int buttonId, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08d", value);
  if (CButton* button = ButtonFind(buttonId)) button->SetText(text);
}

void Hide(int buttonId) {
  if (CButton* button = ButtonFind(buttonId)) button->SetVisible(false);
}

void CompletedButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  GameState& game = GameGet();
  if (button->GetId() == 1) {
    ScreenPop();
    EnterIdleBoard();
    return;
  }
  if (button->GetId() != 5) return;
  const bool newGroup = CompleteGroup();
  ScreenPop();
  if (game.level >= 35) {
    game.level = 36;
  } else {
    LoadLevel(game.level + 1);
  }
  // Group flags and the furthest level may have changed: keep them even if the run dies later.
  GameSaveProgress();
  const bool normalBoard = !GameIsSmall();
  if (!newGroup) {
    if (game.newAward) {
      ScreenShowMessage(kWonAward, 0, ResultGoOn);
    } else {
      ResultGoOn(0);
    }
    return;
  }
  if (game.level == 36) {
    // NOTE: an award won with the last level is shown after the group's message, as after the
    // other groups, instead of being passed over.
    ScreenShowMessage(normalBoard ? "resources/skillcompleted_bsmall.but"
                                  : "resources/seniorcompleted.but",
                      0, game.newAward ? ResultShowAward : nullptr);
    EnterIdleBoard();
    return;
  }
  const char* layout = "resources/skillcompleted.but";
  if (normalBoard) {
    if (game.level == 12) {
      layout = "resources/skillcompleted_b3d.but";
    } else if (game.level == 24) {
      layout = "resources/skillcompleted_bgrav.but";
    } else {
      layout = "resources/skillcompleted_bsmall.but";
    }
  }
  ScreenShowMessage(layout, SCREEN_LEVEL_START, game.newAward ? ResultShowAward : nullptr);
}

void FailButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  if (button->GetId() == 1) {
    LoadLevel(GameGet().level);
    ScreenPop();
    ScreenPush(SCREEN_LEVEL_START);
    GameSaveProgress();
  } else if (button->GetId() == 2) {
    ScreenPop();
    EnterIdleBoard();
  }
}
}  // namespace

int32_t ResultTimeBonus(float playSeconds) {
  // NOTE: a timed level that ends on its first frame has played no time at all; it earns no
  // bonus rather than a division by zero.
  if (!(playSeconds > 0.0f)) return 0;
  double bonus = 1000000.0 / static_cast<double>(playSeconds);
  if (bonus >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(bonus);
}

void ResultGoOn(int buttonId) {
  (void)buttonId;
  if (GameGet().level >= 36) {
    EnterIdleBoard();
  } else {
    ScreenPush(SCREEN_LEVEL_START);
  }
}

void ResultShowAward(int buttonId) {
  (void)buttonId;
  ScreenShowMessage(kWonAward, 0, nullptr);
}

CCompletedScreen::CCompletedScreen() {
  GameState& game = GameGet();
  HighScoreTables& scores = ProgressHighScores();
  const bool timed = GameIsTimed();
  const bool target = GameHasTarget();
  const int32_t bonus = timed ? ResultTimeBonus(game.playTime) : 0;
  // NOTE: summed wide and held to the largest score, so a huge score cannot wrap negative.
  int64_t wide = static_cast<int64_t>(game.score) + bonus;
  const int32_t total = wide > 2147483647 ? 2147483647 : static_cast<int32_t>(wide);
  bool newHigh = false;
  if (!target) {
    int32_t& best = timed ? scores.timed : scores.relaxed;
    if (total > best) {
      newHigh = true;
      best = total;
    }
  } else if (total > game.levelHighScore) {
    newHigh = true;
    if (game.level >= 0 && game.level < 36) scores.level[GameCombination()][game.level] = total;
  }
  if (newHigh) {
    GameSound("completedhiscore");
    ProgressMarkHighScoresChanged();
    // The HUD's high score shows the new one while the page says so.
    game.levelHighScore = total;
    char text[32];
    std::snprintf(text, sizeof text, "%08d", total);
    HudSetText(32, text);
  }
  ServicesLayoutLoad(kCompletedLayouts[target][timed][newHigh]);
  ShowNumber(2, game.score);
  if (timed) {
    ShowNumber(3, bonus);
    ShowNumber(4, total);
  }
  game.score = total;
  ButtonHandlerSet(CompletedButtons);
  // The level's all-clear flag and a new high score are kept at once, not only at exit.
  GameSaveProgress();
}

CCompletedScreen::~CCompletedScreen() {
  for (const auto& byTarget : kCompletedLayouts) {
    for (const auto& byTimed : byTarget) {
      for (const char* layout : byTimed) ServicesLayoutUnload(layout);
    }
  }
}

CFailScreen::CFailScreen() {
  GameState& game = GameGet();
  // The score reached is shown on either page (button 3), whatever the screen hides below.
  if (GameHasTarget()) {
    ServicesLayoutLoad(GameIsTimed() && game.timer < 0.0f ? kFailTime : kFailLevel);
    if (game.retries != 0) {
      --game.retries;
      if (CButton* again = ButtonFind(1)) {
        char text[300];
        std::snprintf(text, sizeof text, "%s (%d)", again->GetText() ? again->GetText() : "",
                      game.retries);
        again->SetText(text);
      }
      Hide(2);
    } else {
      Hide(1);
    }
  } else {
    ServicesLayoutLoad(kFailTime);
    Hide(1);
  }
  ShowNumber(3, game.score);
  ButtonHandlerSet(FailButtons);
}

CFailScreen::~CFailScreen() {
  ServicesLayoutUnload(kFailTime);
  ServicesLayoutUnload(kFailLevel);
}
