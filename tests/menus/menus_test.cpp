// The menu and game setup screens driven through their button handlers over crafted layouts in a
// private folder: which screens end up on the stack, what the buttons show, what the settings and
// the game state become. The menu background panel is checked against the fake drawing log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen.h"
#include "app/services.h"
#include "game/board.h"
#include "game/gravity.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "graphics/gfx.h"
#include "screens/level_select_screen.h"
#include "screens/menu_background.h"
#include "screens/options_screen.h"
#include "screens/title_screen.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/screen_fixture.h"

namespace {
// The game screen itself is not under test: a bare screen stands at the bottom of the stack, with
// the HUD fields of resources/hud.but when a test writes one.
class CBareGameScreen : public CScreen {
 public:
  CBareGameScreen() { LayoutLoad("resources/hud.but"); }
  ~CBareGameScreen() override { LayoutUnload("resources/hud.but"); }
};
CScreen* Factory(int id) { return id == SCREEN_GAME ? new CBareGameScreen() : ScreenCreate(id); }

// A button's caption whatever its layer, by layout and id.
std::string TextIn(const char* layoutTag, int id) {
  for (CButton* button = ButtonsFirst(); button; button = button->next) {
    if (button->GetId() == id && button->GetLayoutTag() != nullptr &&
        std::string(button->GetLayoutTag()) == layoutTag) {
      return button->GetText() != nullptr ? button->GetText() : "(none)";
    }
  }
  return "(missing)";
}

class MenusTest : public ScreenTest {
 protected:
  MenusTest() : ScreenTest(Factory) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ProgressReadHighScores();
    ProgressFreeLevelNames();
    GameGet() = GameState{};
    GameGet().timerRate = 9.0f;  // none of the screens' own rates
    FillReset();
    ResetBoard(false);
    BoardGet().fillCount = 0;
    AppSettingsGet() = AppSettings{true, true, true, true, false};
    GfxSetRenderer(GFX_RENDERER_D3D);
    for (const char* name : {"completenovice", "completeseasoned", "credits", "intro"}) {
      Layout(name, {1});
    }
    ScreenReplace(SCREEN_GAME);
  }

  // resources/NAME.but with one captioned button per id ("b" and the id).
  static void Layout(const std::string& name, const std::vector<int>& ids) {
    WriteCaptionedLayout(name, ids, "b");
  }
};

// ---- menu background -------------------------------------------------------------------------

class MenuBackgroundTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    struct Piece {
      const char* name;
      int width, height;
    } pieces[] = {{"lt_menu.bmp", 16, 16}, {"t_menu.bmp", 32, 16}, {"rt_menu.bmp", 16, 16},
                  {"r_menu.bmp", 16, 20},  {"rb_menu.bmp", 16, 16}, {"b_menu.bmp", 32, 16},
                  {"lb_menu.bmp", 16, 16}, {"l_menu.bmp", 16, 20}, {"m_menu.bmp", 32, 20}};
    for (const Piece& piece : pieces) {
      m_world.images[piece.name] = {piece.name, piece.width, piece.height};
    }
  }

  std::vector<std::string> DrawPanel(const char* width, const char* height) {
    MenuBackgroundSetup();
    CButton button("", "", "", 10, 20, "", "", 0);
    button.SetParams(width, height);
    m_world.log.clear();
    MenuBackgroundDraw(&button, 10, 20);
    return m_world.log;
  }
};

TEST_F(MenuBackgroundTest, PiecesTileUncutFromTheCorner) {
  // 100 x 40 at (10, 20): three top edges from x + 16, the right column at x + 112; two middle
  // rows of the right edge's height 20 below the 16 of the top-right corner.
  std::vector<std::string> expected;
  auto row = [&](const char* left, const char* middle, const char* right, int y) {
    expected.push_back(std::string("image ") + left + " 10," + std::to_string(y) + " D0FFFFFF");
    for (int x : {26, 58, 90}) {
      expected.push_back(std::string("image ") + middle + " " + std::to_string(x) + "," +
                         std::to_string(y) + " D0FFFFFF");
    }
    expected.push_back(std::string("image ") + right + " 122," + std::to_string(y) + " D0FFFFFF");
  };
  row("lt_menu.bmp", "t_menu.bmp", "rt_menu.bmp", 20);
  row("l_menu.bmp", "m_menu.bmp", "r_menu.bmp", 36);
  row("l_menu.bmp", "m_menu.bmp", "r_menu.bmp", 56);
  row("lb_menu.bmp", "b_menu.bmp", "rb_menu.bmp", 76);
  EXPECT_EQ(DrawPanel("100", "40"), expected);
  EXPECT_TRUE(MenuBackgroundComplete());
}

TEST_F(MenuBackgroundTest, PanelOfNoSizeIsJustItsFrame) {
  EXPECT_EQ(DrawPanel("0", "garbage"),
            (std::vector<std::string>{"image lt_menu.bmp 10,20 D0FFFFFF",
                                      "image rt_menu.bmp 26,20 D0FFFFFF",
                                      "image lb_menu.bmp 10,36 D0FFFFFF",
                                      "image rb_menu.bmp 26,36 D0FFFFFF"}));
}

TEST_F(MenuBackgroundTest, MissingOrEmptyPieceSkipsThePanel) {
  m_world.images.erase("m_menu.bmp");
  EXPECT_TRUE(DrawPanel("100", "40").empty());
  EXPECT_FALSE(MenuBackgroundComplete());
  m_world.images["m_menu.bmp"] = {"m_menu.bmp", 0, 20};  // would never advance its loop
  EXPECT_TRUE(DrawPanel("100", "40").empty());
}

TEST_F(MenuBackgroundTest, LayoutButtonDrawsItsPanelBeforeItsImage) {
  MenuBackgroundSetup();
  LayoutRawRecord record = ImageRecord(0, 10, 20, "m_menu.bmp");
  record.behaviour = Str(kMenuBackgroundBehaviour);
  record.param1 = Str("0");
  record.param2 = Str("0");
  WriteBytes("resources/panel.but", LayoutBytes({record}));
  ASSERT_TRUE(LayoutLoad("resources/panel.but"));
  m_world.log.clear();
  ButtonsDraw();
  ASSERT_EQ(m_world.log.size(), 5u);
  EXPECT_EQ(m_world.log[0], "image lt_menu.bmp 10,20 D0FFFFFF");
  EXPECT_EQ(m_world.log[4].rfind("image m_menu.bmp 10,20", 0), 0u) << m_world.log[4];
}

// ---- options ---------------------------------------------------------------------------------

class OptionsTest : public MenusTest {
 protected:
  void Open() {
    Layout("options", {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 30, 31, 32, 40, 41, 42});
    ScreenPush(SCREEN_OPTIONS);
  }
};

TEST_F(OptionsTest, VisibilityFollowsTheSettings) {
  struct Case {
    bool d3d, music, cursor;
  } cases[] = {{true, true, true}, {false, false, false}, {true, false, true}};
  for (const Case& c : cases) {
    GfxSetRenderer(c.d3d ? GFX_RENDERER_D3D : GFX_RENDERER_DDRAW);
    AppSettingsGet().music = c.music;
    AppSettingsGet().customCursor = c.cursor;
    Open();
    EXPECT_EQ(Visible(2), c.d3d);
    EXPECT_EQ(Visible(8), !c.d3d);
    EXPECT_EQ(Visible(9), c.music);
    EXPECT_EQ(Visible(10), !c.music);
    EXPECT_EQ(Visible(11), c.cursor);
    EXPECT_EQ(Visible(12), !c.cursor);
    Click(7);  // closed
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_GAME});
  }
}

TEST_F(OptionsTest, MusicAndPointerTurnOffAndOnAgain) {
  Open();
  Click(9);
  EXPECT_FALSE(AppSettingsGet().music);
  EXPECT_FALSE(Visible(9));
  EXPECT_TRUE(Visible(10));
  Click(10);
  EXPECT_TRUE(AppSettingsGet().music);
  EXPECT_TRUE(Visible(9));
  EXPECT_FALSE(Visible(10));
  Click(11);
  EXPECT_FALSE(AppSettingsGet().customCursor);
  EXPECT_FALSE(Visible(11));
  EXPECT_TRUE(Visible(12));
  Click(12);
  EXPECT_TRUE(AppSettingsGet().customCursor);
  EXPECT_TRUE(Visible(11));
  EXPECT_FALSE(Visible(12));
}

TEST_F(OptionsTest, CreditsAndIntroductionOpenOverTheOptions) {
  Open();
  Click(5);
  EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_GAME, SCREEN_OPTIONS, SCREEN_CREDITS}));
  Click(1);
  Click(6);
  EXPECT_EQ(Stack(), (std::vector<int>{SCREEN_GAME, SCREEN_OPTIONS, SCREEN_INTRO}));
  Click(1);  // the next introduction page (no such layout here): still up
  EXPECT_EQ(ScreenCurrentId(), SCREEN_INTRO);
}

TEST_F(OptionsTest, BonusSwitchesOnlyOnceEarned) {
  struct Case {
    int bonus;
    int32_t GameStateRecord::*field;
    const char* off;
    const char* on;
  } cases[] = {
      {0, &GameStateRecord::bonus3d, "Bonus 3D Tiles Disabled", "Bonus 3D Tiles Enabled"},
      {1, &GameStateRecord::bonusGravity, "Bonus Gravity Tiles Disabled",
       "Bonus Gravity Tiles Enabled"},
      {2, &GameStateRecord::bonusSmall, "Bonus Small Tiles Disabled", "Bonus Small Tiles Enabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    GameStateRecord& record = ProgressRecord();
    const int button = 30 + c.bonus, caption = 40 + c.bonus;
    // Not earned: the layout's caption stays and the switch does not move. The other groups'
    // completions (timed, small board) do not earn it.
    record.groupCompleted[1][c.bonus] = 1;
    record.groupCompleted[2][c.bonus] = 1;
    Open();
    EXPECT_EQ(Text(caption), "b" + std::to_string(caption));
    // A switch not earned answers "Not Yet!" with the one line that says what earns it.
    Layout("bonuslocked", {1, 2, 3, 4});
    const std::vector<int> below = Stack();
    Click(button);
    EXPECT_EQ(record.*c.field, 0);
    std::vector<int> withMessage = below;
    withMessage.push_back(SCREEN_MESSAGE);
    EXPECT_EQ(Stack(), withMessage);
    for (int line = 2; line <= 4; ++line) EXPECT_EQ(Visible(line), line == 2 + c.bonus) << line;
    Click(1);
    EXPECT_EQ(Stack(), below);
    EXPECT_EQ(Text(caption), "b" + std::to_string(caption));
    Click(7);
    // Earned: the caption shows the state at once and follows each toggle.
    record.groupCompleted[0][c.bonus] = 1;
    Open();
    EXPECT_EQ(Text(caption), c.off);
    Click(button);
    EXPECT_EQ(record.*c.field, 1);
    EXPECT_EQ(Text(caption), c.on);
    Click(button);
    EXPECT_EQ(record.*c.field, 0);
    EXPECT_EQ(Text(caption), c.off);
    Click(7);
  }
}

// ---- new game --------------------------------------------------------------------------------

TEST_F(MenusTest, NewGameStartsEachTypeOrCloses) {
  Layout("newgame", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Layout("startsimple", {1, 2, 3});
  struct Case {
    int button;
    std::vector<int> stack;
    uint32_t type;
  } cases[] = {
      {1, {SCREEN_GAME}, 0},
      {2, {SCREEN_GAME}, 1},
      {3, {SCREEN_GAME, SCREEN_SIMPLE_START}, 2},
      {8, {SCREEN_GAME, SCREEN_SIMPLE_START}, 7},
      {9, {SCREEN_GAME}, 5},  // closes; the type stays as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ScreenReplace(SCREEN_GAME);
    GameGet().type = 5;
    GameGet().level = 7;
    ScreenPush(SCREEN_NEW_GAME);
    Click(c.button);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(GameGet().type, c.type);
    if (c.type <= 1) { EXPECT_EQ(GameGet().level, 0); }
    if (c.stack.size() == 1) { EXPECT_EQ(ButtonsCount(), 0) << "buttons left behind"; }
  }
}

TEST_F(MenusTest, NewGameWithTheSmallBoardBonusUsesItsLayoutAndUnloadsBoth) {
  Layout("newgame", {1, 9});
  Layout("newgame_bonus", {1, 9});
  ProgressRecord().bonusSmall = 1;
  ScreenPush(SCREEN_NEW_GAME);
  ASSERT_NE(ButtonFind(9), nullptr);
  EXPECT_STREQ(ButtonFind(9)->GetLayoutTag(), "RESOURCES/NEWGAME_BONUS.BUT");
  ProgressRecord().bonusSmall = 0;  // switched meanwhile
  Click(9);
  EXPECT_EQ(ButtonsCount(), 0);
}

// ---- simple start ----------------------------------------------------------------------------

struct Completion {
  int combination, difficulty;
};

TEST_F(MenusTest, SimpleStartChecksCompletionsAndChoosesTheNextScreen) {
  Layout("startsimple", {1, 2, 3, 7});
  struct Case {
    const char* name;
    uint32_t type;
    int button;
    std::vector<Completion> completed;
    std::vector<int> stack;
    const char* message;  // layout of the message on top, if any
    float timerRate;
    int level;  // -1: not checked
  } cases[] = {
      {"timed relaxed normal", 2, 2, {}, {1}, nullptr, 4.0f, 12},
      {"timed relaxed hard", 3, 3, {}, {1}, nullptr, 6.0f, 24},
      {"target easy, nothing done", 4, 1, {}, {1, 10}, nullptr, 2.0f, 5},
      {"target easy, easy done", 4, 1, {{0, 0}}, {1, 12}, nullptr, 2.0f, -1},
      {"target normal before easy", 4, 2, {}, {1, 6, 11}, "resources/completenovice.but", 9.0f,
       -1},
      {"target hard before normal", 4, 3, {{0, 0}}, {1, 6, 11}, "resources/completeseasoned.but",
       9.0f, -1},
      // Timed target: the check uses the timed completions...
      {"timed target, untimed easy only", 6, 2, {{0, 0}}, {1, 6, 11},
       "resources/completenovice.but", 9.0f, -1},
      // ...the choice of the next screen and its level the untimed ones of the board size.
      {"timed target, timed easy only", 6, 2, {{2, 0}}, {1, 10}, nullptr, 4.0f, 5},
      {"timed target, normal done untimed", 6, 2, {{2, 0}, {0, 1}}, {1, 12}, nullptr, 4.0f, -1},
      {"small target easy done", 5, 1, {{1, 0}}, {1, 12}, nullptr, 2.0f, -1},
      {"other button: easy tail only", 4, 7, {}, {1, 10}, nullptr, 9.0f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenReplace(SCREEN_GAME);
    ProgressLoadSettings(true);
    GameStateRecord& record = ProgressRecord();
    for (const Completion& done : c.completed) {
      record.groupCompleted[done.combination][done.difficulty] = 1;
    }
    record.furthestLevel[c.type & 1] = 5;  // the untimed furthest level of the board size
    GameGet().type = c.type;
    GameGet().timerRate = 9.0f;
    GameGet().difficulty = 2;
    BoardGet().fillCount = 40;
    ScreenPush(SCREEN_SIMPLE_START);
    Click(c.button);
    EXPECT_EQ(Stack(), c.stack);
    if (c.message != nullptr) { EXPECT_STREQ(ScreenMessageRequest()->layoutName, c.message); }
    EXPECT_EQ(GameGet().timerRate, c.timerRate);
    if (c.level >= 0) { EXPECT_EQ(GameGet().level, c.level); }
    if (c.stack.back() == SCREEN_LEVEL_SELECT) {
      EXPECT_EQ(BoardGet().fillCount, 0);
      EXPECT_EQ(GameGet().difficulty, c.button <= 3 ? c.button - 1 : 0);
    }
  }
}

TEST_F(MenusTest, SimpleStartMessageClosesBackToTheDifficulties) {
  Layout("startsimple", {1, 2, 3});
  GameGet().type = 4;
  ScreenPush(SCREEN_SIMPLE_START);
  Click(2);
  ASSERT_EQ(Stack(), (std::vector<int>{1, 6, 11}));
  Click(1);  // the message's button
  EXPECT_EQ(Stack(), (std::vector<int>{1, 6}));
  EXPECT_NE(ButtonFind(3), nullptr);  // the difficulty buttons are back within reach
}

TEST_F(MenusTest, BackFromTheDifficultyAndTheLevelSelectGoesOneStep) {
  Layout("startsimple", {1, 2, 3, 20});
  Layout("newgame", {1, 2, 3, 4, 5, 6, 7, 8, 9});
  Layout("levelselect", {20, 31});
  // The difficulty of a new game that was never started: the idle board and the game types.
  GameGet().type = 4;
  GameGet().idle = false;
  ScreenPush(SCREEN_SIMPLE_START);
  Click(20);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 5}));
  EXPECT_TRUE(GameGet().idle);
  ASSERT_NE(ButtonFind(9), nullptr);
  Click(9);
  EXPECT_EQ(ButtonsCount(), 0) << "buttons left behind";
  // The level select goes back to the difficulty of the same game.
  GameGet().type = 6;
  GameGet().idle = false;
  ScreenPush(SCREEN_LEVEL_SELECT);
  Click(20);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 6}));
  EXPECT_EQ(GameGet().type, 6u);
  EXPECT_FALSE(GameGet().idle);
  ASSERT_NE(ButtonFind(20), nullptr);
  EXPECT_STREQ(ButtonFind(20)->GetLayoutTag(), "RESOURCES/STARTSIMPLE.BUT");
}

// ---- level select ----------------------------------------------------------------------------

class LevelSelectTest : public MenusTest {
 protected:
  void Open(uint32_t type, int difficulty) {
    std::vector<int> ids;
    for (int id = 1; id <= 12; ++id) ids.push_back(id);
    for (int id = 31; id <= 42; ++id) ids.push_back(id);
    ids.push_back(50);
    Layout("levelselect", ids);
    std::string names;
    for (int n = 0; n < 70; ++n) names += "Level " + std::to_string(n) + "\n";  // 70 and 71 none
    WriteText("resources/levelnames.txt", names);
    ProgressReadLevelNames();
    GameGet().type = type;
    GameGet().difficulty = difficulty;
    ScreenPush(SCREEN_LEVEL_SELECT);
  }
};

TEST_F(LevelSelectTest, HardSmallBoardShowsItsNamesScoresAndClears) {
  ProgressRecord().allClear[1][26] = 1;
  ProgressRecord().allClear[0][25] = 1;  // the normal board's flag does not count here
  ProgressHighScores().level[1][26] = 1234;
  ProgressHighScores().level[0][24] = 999;
  Open(5, 2);
  EXPECT_EQ(Text(1), "\"Level 60\"");  // level 24 of the small-board names
  EXPECT_EQ(Text(3), "\"Level 62\"");
  EXPECT_EQ(Text(11), "b11");          // no name for level 34: the layout's caption
  EXPECT_EQ(Text(31), "00000000");
  EXPECT_EQ(Text(33), "00001234");
  EXPECT_EQ(Text(50), "Completed Hard Levels");
  for (int row = 1; row <= 12; ++row) {
    uint32_t expected = row == 3 ? kLevelClearedColour : kLevelNotClearedColour;
    EXPECT_EQ(ButtonFind(row)->GetColour(), expected) << row;
    EXPECT_EQ(ButtonFind(30 + row)->GetColour(), expected) << row;
  }
}

TEST_F(LevelSelectTest, HeadingsByDifficulty) {
  const char* headings[] = {"Completed Easy Levels", "Completed Normal Levels",
                            "Completed Hard Levels"};
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    Open(4, difficulty);
    EXPECT_EQ(Text(50), headings[difficulty]);
    EXPECT_EQ(Text(1), "\"Level " + std::to_string(12 * difficulty) + "\"");
    ScreenPop();
  }
}

TEST_F(LevelSelectTest, OnlyTheScoreButtonsStartALevel) {
  Open(4, 1);
  for (int id : {1, 12, 50}) {
    Click(id);
    EXPECT_EQ(Stack(), (std::vector<int>{1, 12})) << id;
  }
  Click(42);
  EXPECT_EQ(GameGet().level, 23);
  EXPECT_EQ(Stack(), (std::vector<int>{1, 10}));
  // Without a target score the level simply runs.
  ScreenReplace(SCREEN_GAME);
  Open(0, 0);
  Click(31);
  EXPECT_EQ(Stack(), std::vector<int>{1});
}

// ---- level start card ------------------------------------------------------------------------

TEST_F(MenusTest, LevelStartCardAppearsOnceTheFillIsDone) {
  Layout("start", {1, 4, 5, 6, 7});
  GameGet().type = 4;
  GameGet().level = 0;
  GameGet().target = 1234;
  GameGet().levelHighScore = 56789;
  GameGet().levelName = "\"First Steps\"";
  BoardGet().fillCount = 3;
  ButtonHandler below = ButtonHandlerGet();
  ScreenPush(SCREEN_LEVEL_START);
  ScreenUpdateAll(16);
  EXPECT_EQ(ButtonsCount(), 0) << "no buttons while the board fills";
  EXPECT_EQ(ButtonHandlerGet(), below);
  BoardGet().fillCount = 0;
  ScreenUpdateAll(16);
  EXPECT_EQ(Text(4), "00001234");
  EXPECT_EQ(Text(5), "00056789");
  EXPECT_EQ(Text(7), "01");
  EXPECT_EQ(Text(6), "\"First Steps\"");
  ScreenUpdateAll(16);
  EXPECT_EQ(ButtonsCount(), 5) << "loaded once";
  Click(1);
  EXPECT_EQ(Stack(), std::vector<int>{1});
  EXPECT_EQ(ButtonsCount(), 0);
}

// A message shown over the card before its board has filled (the award after a group's last
// level) keeps the pointer: the card loads its layout only once it is the top screen again, and
// gets its own handler back after any later message over it.
TEST_F(MenusTest, LevelStartCardUnderAMessageWaitsUntilItIsOnTop) {
  Layout("start", {1, 4, 5, 6, 7});
  Layout("wonaward", {1});
  GameGet().type = 4;
  GameGet().level = 12;
  BoardGet().fillCount = 3;
  ScreenPush(SCREEN_LEVEL_START);
  ScreenShowMessage("resources/wonaward.but", 0, nullptr);
  BoardGet().fillCount = 0;
  ScreenUpdateAll(16);
  EXPECT_EQ(ButtonsCount(), 1) << "only the message's layout";
  Click(1);
  ASSERT_EQ(Stack(), (std::vector<int>{1, 10}));
  ScreenUpdateAll(16);
  ASSERT_NE(ButtonFind(1), nullptr);
  EXPECT_STREQ(ButtonFind(1)->GetLayoutTag(), "RESOURCES/START.BUT");
  EXPECT_EQ(Text(7), "13");
  ScreenShowMessage("resources/wonaward.but", 0, nullptr);
  Click(1);
  ASSERT_EQ(Stack(), (std::vector<int>{1, 10}));
  Click(1);  // the card's start
  EXPECT_EQ(Stack(), std::vector<int>{1});
  EXPECT_EQ(ButtonsCount(), 0);
}

TEST_F(MenusTest, LevelStartCardKeepsTheLayoutsNameCaptionWithoutALevelName) {
  Layout("start", {1, 6, 7});
  GameGet().level = 34;
  GameGet().levelName = nullptr;
  ScreenPush(SCREEN_LEVEL_START);
  ScreenUpdateAll(16);
  EXPECT_EQ(Text(6), "b6");
  EXPECT_EQ(Text(7), "35");
}
// Loading a level writes the game screen's HUD (the level number on 8, the score on 9), found by
// id among the top buttons: the setup screens are gone by then, even though their own buttons
// carry the same ids.
TEST_F(MenusTest, LevelsAreLoadedWithTheGameScreensHudOnTop) {
  Layout("hud", {8, 9});
  ScreenReplace(SCREEN_GAME);
  Layout("startsimple", {1, 2, 3, 8, 9});
  std::vector<int> ids;
  for (int id = 1; id <= 12; ++id) ids.push_back(id);
  for (int id = 31; id <= 42; ++id) ids.push_back(id);
  Layout("levelselect", ids);
  GameGet().type = 4;
  GameGet().difficulty = 1;
  ScreenPush(SCREEN_LEVEL_SELECT);
  Click(42);
  EXPECT_EQ(TextIn("RESOURCES/HUD.BUT", 8), "24");
  EXPECT_EQ(TextIn("RESOURCES/HUD.BUT", 9), "00000000");
  // A game without target from the difficulty screen: the level field is emptied.
  ScreenReplace(SCREEN_GAME);
  GameGet().type = 2;
  ScreenPush(SCREEN_SIMPLE_START);
  Click(3);
  EXPECT_EQ(GameGet().level, 24);
  EXPECT_EQ(TextIn("RESOURCES/HUD.BUT", 8), "");
}
// ---- title and introduction ------------------------------------------------------------------

TEST_F(MenusTest, TitleShowsTheNextHintHidesItsMenuAndIgnoresClicks) {
  Layout("title", {1, 10, 11, 12, 13, 14, 30, 31});
  ProgressRecord().nextHint = 21;
  ScreenReplace(SCREEN_TITLE);
  EXPECT_EQ(Text(1), TitleHint(21));
  EXPECT_EQ(ProgressRecord().nextHint, 0);
  for (int id : {10, 11, 12, 13, 30, 31}) EXPECT_FALSE(Visible(id)) << id;
  EXPECT_TRUE(Visible(14));
  for (int id : {1, 10, 14}) Click(id);
  EXPECT_EQ(Stack(), std::vector<int>{SCREEN_TITLE});
}

TEST_F(MenusTest, IntroductionPagesSlideInOnlyUnderTheBlendingRenderer) {
  for (const char* page : {"intro1", "intro2", "intro3"}) Layout(page, {1});
  for (int renderer : {GFX_RENDERER_D3D, GFX_RENDERER_DDRAW}) {
    GfxSetRenderer(renderer);
    ScreenPush(SCREEN_INTRO);
    for (int page = 1; page <= 3; ++page) {
      SlideOffsetSet(0.0f);
      Click(1);
      EXPECT_EQ(SlideOffsetGet(), renderer == GFX_RENDERER_D3D ? -432.0f : 0.0f) << page;
      EXPECT_STREQ(ButtonFind(1)->GetLayoutTag(),
                   ("RESOURCES/INTRO" + std::to_string(page) + ".BUT").c_str());
    }
    Click(1);
    EXPECT_EQ(Stack(), std::vector<int>{SCREEN_GAME});
    EXPECT_EQ(ButtonsCount(), 0);
  }
}
}  // namespace
