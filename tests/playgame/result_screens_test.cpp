// The completion and failure screens driven through their button handlers over crafted layouts
// in a private folder: the layout each result picks, what its fields show, the high scores and
// completions stored (and written at once), the messages and screens that follow.
#include <gtest/gtest.h>

#include <cstdio>  // remove
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/services.h"
#include "game/board.h"
#include "game/gravity.h"
#include "game/hud.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/progress.h"
#include "game/result_screens.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "game/sounds.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/screen_fixture.h"

namespace {
// The game screen and the level start card are not under test: bare screens stand for them.
CScreen* Factory(int id) {
  return id == SCREEN_GAME || id == SCREEN_LEVEL_START ? new CScreen() : ScreenCreate(id);
}

const char* const kLayouts[] = {
    "completedsimple", "completedsimplehiscore", "completedsimpletime",
    "completedsimpletimehiscore", "completed", "completedhiscore", "completedtime",
    "completedhiscoretime", "failtime", "faillevel", "skillcompleted", "skillcompleted_b3d",
    "skillcompleted_bgrav", "skillcompleted_bsmall", "seniorcompleted", "wonaward"};

class ResultScreens : public ScreenTest {
 protected:
  ResultScreens() : ScreenTest(Factory) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    GameSetOnTopQuery(nullptr);
    ProgressReadHighScores();
    AppSettingsGet() = AppSettings{true, true, true, true, false};
    for (const char* name : kLayouts) Layout(name);
    ScreenReplace(SCREEN_GAME);
    GameSoundLogClear();
  }

  // resources/NAME.but: buttons 1 to 5, each captioned with the layout's name and its id.
  static void Layout(const std::string& name) {
    WriteCaptionedLayout(name, {1, 2, 3, 4, 5}, name + "/", 40);
  }

  // A game of this type at this level with the score reached, as the level end leaves it.
  static void Game(uint32_t type, int32_t level, int32_t score) {
    GameGet() = GameState{};
    GameGet().type = type;
    GameGet().timerRate = 2.0f;
    GameGet().retries = 2;
    ResetBoard(GameIsSmall());
    GameGet().level = level;
    GameGet().score = score;
  }

  // The layout of the top screen, from the caption of its button 1.
  static std::string TopLayout() {
    CButton* button = ButtonFind(1);
    if (button == nullptr || button->GetText() == nullptr) return "(none)";
    std::string text = button->GetText();
    return text.substr(0, text.find('/'));
  }
  static bool Played(const char* name) { return CountSound(name) > 0; }
  static int CountSound(const char* name) {
    int n = 0;
    for (const std::string& s : GameSoundLog()) n += s == name;
    return n;
  }
};

TEST_F(ResultScreens, TimeBonusInDoublePrecisionAndNoneForNoTime) {
  struct Case {
    float seconds;
    int32_t bonus;
  } cases[] = {{50.0f, 20000}, {3.0f, 333333}, {0.016f, 62499997}, {1000000.5f, 0},
               {0.0f, 0},      {-1.0f, 0},      {1e-30f, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ResultTimeBonus(c.seconds), c.bonus) << c.seconds;
}

TEST_F(ResultScreens, CompletionPicksItsLayoutShowsTheFieldsAndStoresANewHighScore) {
  struct Case {
    uint32_t type;
    int32_t score;
    float playSeconds;
    int32_t previousBest;  // the single high score, or the level's (as the game shows it)
    const char* layout;
    const char* scoreText;
    const char* bonusText;  // "" when the layout's own caption stays
    const char* totalText;
    int32_t stored;         // the high score afterwards
  } cases[] = {
      {0, 3000, 0.0f, 2000, "completedsimplehiscore", "00003000", "", "", 3000},
      {0, 3000, 0.0f, 3000, "completedsimple", "00003000", "", "", 3000},
      {2, 3000, 50.0f, 22999, "completedsimpletimehiscore", "00003000", "00020000", "00023000",
       23000},
      {2, 3000, 50.0f, 23000, "completedsimpletime", "00003000", "00020000", "00023000", 23000},
      {4, 900, 0.0f, 800, "completedhiscore", "00000900", "", "", 900},
      {4, 800, 0.0f, 800, "completed", "00000800", "", "", 0},  // the target itself is no record
      {6, 900, 100.0f, 10000, "completedhiscoretime", "00000900", "00010000", "00010900", 10900},
      {7, 900, 100.0f, 10000, "completedhiscoretime", "00000900", "00010000", "00010900", 10900},
      {6, 900, 100.0f, 11000, "completedtime", "00000900", "00010000", "00010900", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    ScreenReplace(SCREEN_GAME);
    std::filesystem::remove("resources/hiscoreuser.dat");  // written by the case before
    ProgressReadHighScores();
    Game(c.type, 4, c.score);
    GameGet().playTime = c.playSeconds;
    HighScoreTables& scores = ProgressHighScores();
    if (!GameHasTarget()) {
      (GameIsTimed() ? scores.timed : scores.relaxed) = c.previousBest;
    } else {
      GameGet().levelHighScore = c.previousBest;  // a level without record shows its target
    }
    GameSoundLogClear();
    ScreenPush(SCREEN_COMPLETED);
    ASSERT_EQ(Stack(), (std::vector<int>{1, 9}));
    EXPECT_EQ(TopLayout(), c.layout);
    EXPECT_EQ(Text(2), c.scoreText);
    if (*c.bonusText) {
      EXPECT_EQ(Text(3), c.bonusText);
      EXPECT_EQ(Text(4), c.totalText);
    } else {
      EXPECT_EQ(Text(3), std::string(c.layout) + "/3");
    }
    const bool newHigh = std::string(c.layout).find("hiscore") != std::string::npos;
    EXPECT_EQ(Played("completedhiscore"), newHigh);
    if (newHigh) {
      EXPECT_TRUE(ProgressHighScoresChanged());
    }
    int32_t stored = !GameHasTarget() ? (GameIsTimed() ? scores.timed : scores.relaxed)
                                      : scores.level[GameCombination()][4];
    EXPECT_EQ(stored, c.stored);
    // The score becomes the total.
    EXPECT_EQ(GameGet().score, std::stoi(*c.totalText ? c.totalText : c.scoreText));
  }
}

TEST_F(ResultScreens, ANewHighScoreAndTheAllClearAreOnDiskBeforeTheNextClick) {
  Game(4, 7, 5000);
  GameGet().levelHighScore = 1000;
  ProgressRecord().allClear[0][7] = 1;  // as the level end sets it
  ScreenPush(SCREEN_COMPLETED);
  std::vector<uint8_t> scores, record;
  ASSERT_TRUE(FileReadAll("resources/hiscoreuser.dat", scores));
  ASSERT_EQ(scores.size(), 584u);
  const uint8_t* word = &scores[7 * 4];
  EXPECT_EQ(word[0] | word[1] << 8 | word[2] << 16, 5000);
  ASSERT_TRUE(FileReadAll("resources/gamestate.dat", record));
  ASSERT_EQ(record.size(), 388u);
  GameStateRecord decoded{};
  ProgressRecordDecode(record.data(), record.size(), decoded);
  EXPECT_EQ(decoded.allClear[0][7], 1);
  // Next level after a group's last level: the completion flag reaches the file at once too.
  ScreenReplace(SCREEN_GAME);
  Game(4, 11, 5000);
  ScreenPush(SCREEN_COMPLETED);
  Click(5);
  ASSERT_TRUE(FileReadAll("resources/gamestate.dat", record));
  ProgressRecordDecode(record.data(), record.size(), decoded);
  EXPECT_EQ(decoded.groupCompleted[0][0], 1);
}

TEST_F(ResultScreens, NextLevelMessagesByGroupBoardAndAward) {
  struct Case {
    const char* name;
    uint32_t type;
    int32_t level;
    bool groupDoneBefore;
    bool newAward;
    const char* message;     // "" for none
    std::vector<int> stack;  // right after the click
    int32_t levelAfter;
    bool idleAfter;
  } cases[] = {
      {"easy group done", 4, 11, false, false, "skillcompleted_b3d", {1, 11}, 12, false},
      {"easy group again", 4, 11, true, false, "", {1, 10}, 12, false},
      {"normal group done", 4, 23, false, false, "skillcompleted_bgrav", {1, 11}, 24, false},
      {"timed easy group", 6, 11, false, false, "skillcompleted_b3d", {1, 11}, 12, false},
      {"small easy group", 5, 11, false, false, "skillcompleted", {1, 11}, 12, false},
      {"last level, normal board", 4, 35, false, false, "skillcompleted_bsmall", {1, 11}, 0,
       true},
      {"last level, small board", 5, 35, false, false, "seniorcompleted", {1, 11}, 0, true},
      {"last level again", 4, 35, true, false, "", {1}, 0, true},
      {"middle level", 4, 5, false, false, "", {1, 10}, 6, false},
      {"middle level, new award", 4, 5, false, true, "wonaward", {1, 11}, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenReplace(SCREEN_GAME);
    // A new player: the case before saved its game.
    std::remove("resources/gamestate.dat");
    std::remove("resources/hiscoreuser.dat");
    ProgressLoadSettings(true);
    ProgressReadHighScores();
    Game(c.type, c.level, 100);
    GameGet().levelHighScore = 1000000;
    GameGet().newAward = c.newAward;
    ProgressRecord().groupCompleted[GameCombination()][c.level / 12] = c.groupDoneBefore;
    const int combination = GameCombination();
    ScreenPush(SCREEN_COMPLETED);
    GameSoundLogClear();
    Click(5);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(*c.message ? TopLayout() : "", c.message);
    EXPECT_EQ(Played("completedskill"), (c.level + 1) % 12 == 0);
    EXPECT_EQ(ProgressRecord().groupCompleted[combination][c.level / 12] != 0,
              (c.level + 1) % 12 == 0 || c.groupDoneBefore);
    EXPECT_EQ(GameGet().level, c.levelAfter);
    EXPECT_EQ(GameGet().idle, c.idleAfter);
  }
}

TEST_F(ResultScreens, GroupMessagesLeadToTheLevelStartAndTheAward) {
  // A new group completion that also raised the award count: the group message, then the level
  // start card with the award message over it.
  Game(4, 11, 100);
  GameGet().levelHighScore = 1000000;
  GameGet().newAward = true;
  ScreenPush(SCREEN_COMPLETED);
  Click(5);
  ASSERT_EQ(TopLayout(), "skillcompleted_b3d");
  Click(1);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 10, 11}));
  EXPECT_EQ(TopLayout(), "wonaward");
  Click(1);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 10}));

  // The award message of an ordinary level goes on to the level start card.
  ScreenReplace(SCREEN_GAME);
  Game(4, 3, 100);
  GameGet().levelHighScore = 1000000;
  GameGet().newAward = true;
  ScreenPush(SCREEN_COMPLETED);
  Click(5);
  ASSERT_EQ(TopLayout(), "wonaward");
  Click(2);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 10}));

  // Main menu from the completion screen: the idle board.
  ScreenReplace(SCREEN_GAME);
  Game(4, 3, 100);
  ScreenPush(SCREEN_COMPLETED);
  Click(1);
  EXPECT_EQ(Stack(), (std::vector<int>{1}));
  EXPECT_TRUE(GameGet().idle);
}

TEST_F(ResultScreens, FailureOffersRetriesWhileTheyLastThenOnlyTheMenu) {
  struct Case {
    const char* name;
    uint32_t type;
    float timer;
    int32_t retries;
    const char* layout;
    const char* againText;  // "" when button 1 is hidden
    bool menuShown;
    int32_t retriesAfter;
  } cases[] = {
      {"first miss", 4, 1.0f, 2, "faillevel", "Try Again (try 2 of 3)", false, 1},
      {"second miss", 4, 1.0f, 1, "faillevel", "Try Again (last try)", false, 0},
      {"third miss", 4, 1.0f, 0, "faillevel", "", true, 0},
      {"time out", 6, -0.01f, 2, "failtime", "Try Again (try 2 of 3)", false, 1},
      {"timed, target missed", 6, 0.5f, 2, "faillevel", "Try Again (try 2 of 3)", false, 1},
      {"no target", 2, -0.01f, 2, "failtime", "", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenReplace(SCREEN_GAME);
    Game(c.type, 3, 100);
    GameGet().timer = c.timer;
    GameGet().retries = c.retries;
    ScreenPush(SCREEN_FAIL);
    ASSERT_EQ(Stack(), (std::vector<int>{1, 8}));
    // The caption of button 1 is the game's own now: the layout shows in button 2's.
    EXPECT_EQ(Text(2).substr(0, Text(2).find('/')), c.layout);
    EXPECT_EQ(Visible(1), *c.againText != '\0');
    if (*c.againText) {
      EXPECT_EQ(Text(1), c.againText);
    }
    EXPECT_EQ(Visible(2), c.menuShown);
    EXPECT_EQ(GameGet().retries, c.retriesAfter);
  }
  // Again: the same level once more behind the level start card.
  ScreenReplace(SCREEN_GAME);
  Game(4, 3, 100);
  ScreenPush(SCREEN_FAIL);
  Click(1);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 10}));
  EXPECT_EQ(GameGet().level, 3);
  EXPECT_EQ(GameGet().score, 0);
  // Menu: the idle board.
  ScreenReplace(SCREEN_GAME);
  Game(4, 3, 100);
  GameGet().retries = 0;
  ScreenPush(SCREEN_FAIL);
  Click(2);
  EXPECT_EQ(Stack(), (std::vector<int>{1}));
  EXPECT_TRUE(GameGet().idle);
}
}  // namespace

namespace {
TEST_F(ResultScreens, HudFieldsReachTheGameScreensLayoutUnderADialog) {
  // The game screen's layout holds a score field 9 and a target field 4; the completion screen
  // on top has fields 1 to 5 of its own.
  Layout("main_buttons");
  ASSERT_TRUE(ServicesLayoutLoad("resources/main_buttons.but"));
  Game(4, 2, 700);
  GameGet().levelHighScore = 100;
  ScreenPush(SCREEN_COMPLETED);
  ASSERT_EQ(Text(4), "completedhiscore/4");
  HudSetText(4, "00000400");
  HudSetVisible(3, false);
  EXPECT_EQ(Text(4), "completedhiscore/4");  // the dialog's own field is untouched
  EXPECT_TRUE(Visible(3));
  int found = 0;
  for (CButton* button = ButtonsFirst(); button != nullptr; button = button->next) {
    const char* tag = button->GetLayoutTag();
    if (tag == nullptr || std::string(tag) != "RESOURCES/MAIN_BUTTONS.BUT") continue;
    if (button->GetId() == 4) {
      EXPECT_STREQ(button->GetText(), "00000400");
      ++found;
    }
    if (button->GetId() == 3) {
      EXPECT_FALSE(button->IsVisible());
    }
  }
  EXPECT_EQ(found, 1);
  ScreenReplace(SCREEN_GAME);
  ServicesLayoutUnload("resources/main_buttons.but");
}
}  // namespace
