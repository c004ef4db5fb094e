// Tumbrix 2's registration: its screens, its settings record, its snapshot sections and its
// application object, in the table the engine calls at its start-up and shutdown steps.
// Depends on: app/ (the entry points, settings, screens), game/, screens/, graphics/bitmap.h,
// gui/behaviour.h, gui/focus.h.
#include "program/tumbrix.h"

#include "app/engine.h"
#include "game/game_screen.h"
#include "game/hud.h"
#include "game/images.h"
#include "game/replay.h"
#include "game/progress.h"
#include "game/result_screens.h"
#include "game/rules.h"
#include "game/screen_ids.h"
#include "screens/back_buttons.h"
#include "screens/credits_screen.h"
#include "screens/exit_screen.h"
#include "screens/intro_screen.h"
#include "screens/level_select_screen.h"
#include "screens/level_start_screen.h"
#include "screens/menu_background.h"
#include "screens/new_game_screen.h"
#include "screens/options_screen.h"
#include "screens/simple_start_screen.h"
#include "screens/statistics_screen.h"
#include "screens/title_screen.h"

namespace {
// The layouts the screens load, the title's and the game screen's first: a game folder that
// lacks one is a wrong folder or a damaged install (a screen without its buttons is a dead end).
const char* const kRequiredFiles[] = {
    "resources/title.but", "resources/main_buttons.but", "resources/completed.but",
    "resources/completedhiscore.but", "resources/completedhiscoretime.but",
    "resources/completedsimple.but", "resources/completedsimplehiscore.but",
    "resources/completedsimpletime.but", "resources/completedsimpletimehiscore.but",
    "resources/completedtime.but", "resources/completenovice.but",
    "resources/completeseasoned.but", "resources/credits.but", "resources/exit.but",
    "resources/faillevel.but", "resources/failtime.but", "resources/intro.but",
    "resources/intro1.but", "resources/intro2.but", "resources/intro3.but",
    "resources/levelselect.but", "resources/newgame.but", "resources/newgame_bonus.but",
    "resources/options.but", "resources/paused.but", "resources/seniorcompleted.but",
    "resources/skillcompleted.but", "resources/skillcompleted_b3d.but",
    "resources/skillcompleted_bgrav.but", "resources/skillcompleted_bsmall.but",
    "resources/start.but", "resources/startsimple.but", "resources/wonaward.but",
    "resources/statistics.but", "resources/scoretables.but", "resources/scorerank.but",
    "resources/ended.but", "resources/bonuslocked.but",
};

template <class Screen>
CScreen* Make() {
  return new Screen();
}

const GameScreenEntry kScreens[] = {
    {SCREEN_GAME, Make<CGameScreen>},
    {SCREEN_OPTIONS, Make<COptionsScreen>},
    {SCREEN_CREDITS, Make<CCreditsScreen>},
    {SCREEN_INTRO, Make<CIntroScreen>},
    {SCREEN_NEW_GAME, Make<CNewGameScreen>},
    {SCREEN_SIMPLE_START, Make<CSimpleStartScreen>},
    {SCREEN_EXIT, Make<CExitScreen>},
    {SCREEN_FAIL, Make<CFailScreen>},
    {SCREEN_COMPLETED, Make<CCompletedScreen>},
    {SCREEN_LEVEL_START, Make<CLevelStartScreen>},
    {SCREEN_LEVEL_SELECT, Make<CLevelSelectScreen>},
    {SCREEN_TITLE, Make<CTitleScreen>},
    {SCREEN_STATISTICS, Make<CStatisticsScreen>},
    {SCREEN_SCORE_TABLES, Make<CScoreTablesScreen>},
};

// The game state record holds the engine's settings too.
void LoadSettings(bool firstRun, AppSettings* settings) {
  ProgressLoadSettings(firstRun);  // also finishes or clears away a save a kill interrupted
  settings->firstRun = ProgressIsFirstRun();
  settings->direct3d = ProgressRendererIsD3d();
  settings->windowed = ProgressWindowed();
  settings->music = ProgressMusicOn();
  settings->customCursor = ProgressCustomCursorOn();
}

// The application object: the image tables, the menu background's behaviour, the Back buttons
// the focus ring knows.
void Create() {
  GameImageSetResolver(BitmapFind);
  GameImagesBuild();
  MenuBackgroundSetup();
  HudSetup();
  FocusSetBackFinder(ScreensBackButton);
  FocusSetMainFinder(ScreensMainButton);
  TooltipSetStyle({"fonts/dejavusans.ttf", 13, "tipfill.bmp", "tipedge.bmp", 0xFFF0F8FFu});
}

// The menu background's behaviour goes; the buttons that used it are gone.
void Destroy() { BehaviourFreeAll(); }

GameEntryPoints MakeTumbrix() {
  GameEntryPoints game;
  game.name = "Tumbrix 2";
  game.program = "tumbrix2";
  game.version = "2.0.0";
  game.usageMore =
      "  --daily YYYY-MM-DD     start with the daily board of that date\n"
      "  --replay FILE          watch the replay in the window (Space pauses, Right skips\n"
      "                         ahead, Escape leaves); with --verify: play it through the\n"
      "                         rules and exit 0 when it comes to its stored score, 1 when not\n"
      "  --verify               check the replay of --replay (no window opens)\n";
  game.debugVariable = "TUMBRIX_DEBUG";
  game.cannotSave = "Tumbrix 2 cannot save its files:";
  game.SetRequiredFiles(kRequiredFiles);
  game.SetScreens(kScreens);
  game.firstScreen = SCREEN_TITLE;
  game.registerDump = GameDumpRegister;
  game.loadSettings = LoadSettings;
  game.reportSettingsProblems = ProgressReportSaveProblem;
  game.languageChanged = ProgressReadLevelNames;
  game.create = Create;
  game.destroy = Destroy;
  return game;
}
}  // namespace

const GameEntryPoints& TumbrixGame() {
  static const GameEntryPoints kTumbrix = MakeTumbrix();
  return kTumbrix;
}

void TumbrixRegister() {
  GameRegister(TumbrixGame());
  ReplaySetGameVersion(TumbrixGame().version);
}
