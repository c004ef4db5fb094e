// The result screens. Depends on: game/rules (game state, group completion, idle board),
// game/board (LoadLevel), game/progress (high scores), game/game_screen (the save),
// game/sounds, app/services.h (layouts), gui/button.h.
#include "game/result_screens.h"

#include <cstdio>  // snprintf
#include <cstring>  // strcmp
#include <string>

#include "app/engine.h"
#include "game/board.h"
#include "game/daily.h"
#include "game/game_screen.h"
#include "game/hud.h"
#include "game/player_help.h"
#include "game/player_stats.h"
#include "game/progress.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/score_tables.h"
#include "game/screen_ids.h"
#include "game/sounds.h"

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
const char* const kScoreRank = "resources/scorerank.but";
const char* const kDailyResult = "resources/dailyresult.but";
// A random game the player ended from the pause page: 1 back to the menu, 2 score, 6 the line
// without a new high score, 7 the one with.
const char* const kEnded = "resources/ended.but";
const int kEndedLine = 6;
const int kEndedHighLine = 7;

// The next result page comes for a random game the player ended, not for a finished board.
bool g_endedByPlayer = false;

// A result's score against the high score of its game type (random games) or level: a higher one
// is kept (saved with the progress), sounded and shown on the HUD. True when it was higher.
bool KeepHighScore(int32_t total) {
  GameState& game = GameGet();
  HighScoreTables& scores = ProgressHighScores();
  bool newHigh = false;
  if (!GameHasTarget()) {
    int32_t& best = GameIsTimed() ? scores.timed : scores.relaxed;
    if (total > best) {
      newHigh = true;
      best = total;
    }
  } else if (total > game.levelHighScore) {
    newHigh = true;
    if (game.level >= 0 && game.level < 36) scores.level[GameCombination()][game.level] = total;
  }
  if (!newHigh) return false;
  GameSound("completedhiscore");
  ProgressMarkHighScoresChanged();
  // The HUD's high score shows the new one while the page says so.
  game.levelHighScore = total;
  char text[32];
  std::snprintf(text, sizeof text, "%08d", total);
  HudSetText(32, text);
  return true;
}
const int kTypeRankCaption = 1;
const int kLevelRankCaption = 2;
const int kHintsCaption = 3, kUndoCaption = 4, kHintsAndUndoCaption = 5;

void ShowNumber(int buttonId, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08d", value);
  if (CButton* button = ButtonFind(buttonId)) button->SetText(text);
}

void Hide(int buttonId) {
  if (CButton* button = ButtonFind(buttonId)) button->SetVisible(false);
}

// A caption of the rank line (the result page's own buttons have the same ids).
CButton* RankCaption(int id) {
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    const char* tag = button->GetLayoutTag();
    if (button->GetId() == id && tag != nullptr && std::strcmp(tag, "RESOURCES/SCORERANK.BUT") == 0) {
      return button;
    }
  }
  return nullptr;
}

// One caption of the page's extra lines: shown at y with its number, or hidden.
void PlaceCaption(int id, bool shown, int y, int number) {
  CButton* caption = RankCaption(id);
  if (caption == nullptr) return;
  caption->SetVisible(shown);
  if (!shown || !caption->hasSourceText) return;
  caption->SetText(I18nTextWithNumber(caption->sourceText.c_str(), number).c_str());
  int x = 0, oldY = 0;
  caption->GetPosition(&x, &oldY);
  caption->SetPosition(x, y);
}

// The result's score into the game type's table when scores (a random game's, or a completed
// level's, which also enters the level's table); the page tells the rank at the foot of its panel
// (rankY: the middle of the free room under its buttons) and the help the game had above its
// buttons (helpY).
void ResultFooter(int32_t score, bool scores, bool levelTable, int rankY, int helpY) {
  const GameState& game = GameGet();
  const HelpUsage help = HelpUsed();
  ScoreEntry entry;
  entry.score = score;
  entry.date = ScoresToday();
  entry.hints = help.hints > 0;
  entry.undo = help.undo;
  int typeRank = 0, levelRank = 0;
  if (scores) {
    typeRank = ScoresEnter(ScoresTypeTable(game.type), entry);
    if (levelTable && game.level >= 0 && game.level < 36) {
      levelRank = ScoresEnter(ScoresLevelTable(GameCombination(), game.level), entry);
    }
    if (typeRank != 0 || levelRank != 0) ScoresSave();
  }
  if (typeRank == 0 && levelRank == 0 && help.hints == 0 && !help.undo) return;
  ServicesLayoutLoad(kScoreRank);
  PlaceCaption(kTypeRankCaption, typeRank != 0 && levelRank == 0, rankY, typeRank);
  PlaceCaption(kLevelRankCaption, levelRank != 0, rankY, levelRank);
  PlaceCaption(kHintsCaption, help.hints > 0 && !help.undo, helpY, help.hints);
  PlaceCaption(kUndoCaption, help.hints == 0 && help.undo, helpY, 0);
  PlaceCaption(kHintsAndUndoCaption, help.hints > 0 && help.undo, helpY, help.hints);
}

// The daily board's lines under the result page, moved down by `lower` pixels.
void ShowDaily(int32_t score, int lower) {
  const DailyResult day = DailyFinish(score);
  ServicesLayoutLoad(kDailyResult);
  std::string replay = ReplayLastWritten();
  // Shown from its folder on ("replays/daily-2027-01-05.txt"): the whole path rarely fits.
  const size_t last = replay.rfind('/');
  if (last != std::string::npos && last > 0) {
    const size_t folder = replay.rfind('/', last - 1);
    if (folder != std::string::npos) replay = replay.substr(folder + 1);
  }
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    const char* tag = button->GetLayoutTag();
    if (tag == nullptr || std::strcmp(tag, "RESOURCES/DAILYRESULT.BUT") != 0) continue;
    int x = 0, y = 0;
    button->GetPosition(&x, &y);
    button->SetPosition(x, y + lower);
    const int id = button->GetId();
    if (id == 0 || !button->hasSourceText) continue;
    if ((id == 1 && day.practice) || (id == 2 && !day.practice) || (id == 4 && replay.empty())) {
      button->SetVisible(false);
      continue;
    }
    std::string text = I18nText(button->sourceText.c_str());
    const auto put = [&text](const char* mark, const std::string& value) {
      const size_t at = text.find(mark);
      if (at != std::string::npos) text.replace(at, 2, value);
    };
    put("%s", id == 4 ? replay : day.date);
    put("%d", std::to_string(id == 3 ? day.streak : day.dayScore));
    button->SetText(text.c_str());
  }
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
    if (!GameHasTarget()) RandomBoardSeedTake();  // the next random board has a seed of its own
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

void ResultEndGame() {
  if (GameGet().idle || GameHasTarget()) return;
  g_endedByPlayer = true;
  ScreenPush(SCREEN_COMPLETED);
  g_endedByPlayer = false;
}

CCompletedScreen::CCompletedScreen() {
  GameState& game = GameGet();
  const bool ended = g_endedByPlayer;
  const bool timed = GameIsTimed() && !ended;  // an ended game earns no bonus for its time
  const bool target = GameHasTarget();
  const int32_t bonus = timed ? ResultTimeBonus(game.playTime) : 0;
  // NOTE: summed wide and held to the largest score, so a huge score cannot wrap negative.
  int64_t wide = static_cast<int64_t>(game.score) + bonus;
  const int32_t total = wide > 2147483647 ? 2147483647 : static_cast<int32_t>(wide);
  const bool newHigh = KeepHighScore(total);
  ServicesLayoutLoad(ended ? kEnded : kCompletedLayouts[target][timed][newHigh]);
  if (ended) Hide(newHigh ? kEndedLine : kEndedHighLine);
  ShowNumber(2, game.score);
  if (timed) {
    ShowNumber(3, bonus);
    ShowNumber(4, total);
  }
  game.score = total;
  ReplayRecordEnd(total);
  if (!target && DailyInPlay()) ShowDaily(total, timed ? 46 : 0);
  StatsRecordResult(game.type, !ended, total, target ? game.level : -1,
                    !ended && StatsAllClearShown());
  StatsSave();
  ResultFooter(total, true, target, ended ? 358 : timed ? 428 : 384,
               ended ? 277 : timed ? 330 : 308);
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
  ServicesLayoutUnload(kEnded);
  ServicesLayoutUnload(kScoreRank);
  ServicesLayoutUnload(kDailyResult);
}

CFailScreen::CFailScreen() {
  GameState& game = GameGet();
  // The score reached is shown on either page (button 3), whatever the screen hides below.
  if (GameHasTarget()) {
    ServicesLayoutLoad(GameIsTimed() && game.timer < 0.0f ? kFailTime : kFailLevel);
    if (game.retries != 0) {
      --game.retries;
      // NOTE: "Try Again (0)" read as no try left while it still starts one: the caption says
      // which try the press starts (the last one when no retry is left after it).
      if (CButton* again = ButtonFind(1)) {
        again->SetText(game.retries == 0
                           ? I18nText("Try Again (last try)")
                           : I18nTextWithNumber("Try Again (try %d of 3)", 2 - game.retries + 1)
                                 .c_str());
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
  ReplayRecordEnd(game.score);
  if (!GameHasTarget() && DailyInPlay()) ShowDaily(game.score, 0);
  StatsRecordResult(game.type, false, game.score, GameHasTarget() ? game.level : -1, false);
  StatsSave();
  // A random game ends here when its clock runs out: its score counts, in the tables and as the
  // game type's high score. A failed level's does not (the page still tells the help it had).
  if (!GameHasTarget()) KeepHighScore(game.score);
  ResultFooter(game.score, !GameHasTarget(), false, 376, 292);
  if (!GameHasTarget()) GameSaveProgress();
  ButtonHandlerSet(FailButtons);
}

CFailScreen::~CFailScreen() {
  ServicesLayoutUnload(kFailTime);
  ServicesLayoutUnload(kFailLevel);
  ServicesLayoutUnload(kScoreRank);
  ServicesLayoutUnload(kDailyResult);
}
