// The game screen. Depends on: game/rules (the game frame, set-up and save), game/board_draw,
// game/board, app/services.h (layouts, background, settings, renderer), audio/music.h,
// graphics/gfx.h, graphics/bitmap.h (the logo images), gui/button.h, gui/focus.h (who has the
// arrow keys), game/board_cursor (keyboard and pad play), platform/input.h (Escape, pad Start),
// platform/window.h (windowed flag), app/harness.h (the seed of the random boards).
#include "game/game_screen.h"

#include <strings.h>  // strcasecmp

#include <cmath>  // std::sin, std::trunc

#include "app/engine.h"
#include "game/board.h"
#include "game/board_input.h"
#include "game/board_cursor.h"
#include "game/board_draw.h"
#include "game/daily.h"
#include "game/hud.h"
#include "game/match.h"  // the pop-ups
#include "game/player_help.h"
#include "game/player_stats.h"
#include "game/score_tables.h"
#include "game/progress.h"
#include "game/replay.h"
#include "game/replay_watch.h"
#include "game/result_screens.h"
#include "game/rules.h"
#include "game/rules_engine.h"  // RulesAtRest
#include "game/screen_ids.h"

namespace {
const char* const kMainLayout = "resources/main_buttons.but";
const char* const kPauseLayout = "resources/paused.but";
const int kPauseCaption = 2;
const int kPauseEndGame = 3;
const char* const kPauseUntimedText = "The game waits for you. Take a breath.";

struct GameScreenModuleState {
  bool logoLooked = false;
  BitmapEntry* logoD3d[2] = {nullptr, nullptr};    // "logoa.bmp", "logob.bmp"
  BitmapEntry* logoDdraw[2] = {nullptr, nullptr};  // "logosa.bmp", "logosb.bmp"
  float angle1 = 0.0f;
  float angle2 = 0.0f;
};
GameScreenModuleState& State() {
  static GameScreenModuleState state;
  return state;
}

// The pause page's End Game: the random game ends with its result page.
void PauseAnswered(int buttonId) {
  if (buttonId == kPauseEndGame) ResultEndGame();
}

// The pause page over the game; byKey: the ring waits on Resume.
void ShowPause(bool byKey) {
  ScreenShowMessage(kPauseLayout, 0, PauseAnswered);
  // Only a random game can be ended here.
  if (GameGet().idle || GameHasTarget()) {
    if (CButton* end = ButtonFind(kPauseEndGame)) end->SetVisible(false);
  }
  if (byKey) FocusUseKeys();
  // NOTE: the page speaks of the clock; a game without one has nothing that stopped.
  if (!GameIsTimed()) {
    if (CButton* caption = ButtonFind(kPauseCaption)) caption->SetText(I18nText(kPauseUntimedText));
  }
}

// The pause page is the top screen.
bool PausePageShown() {
  if (ScreenCurrentId() != SCREEN_MESSAGE) return false;
  const MessageRequest* request = ScreenMessageRequest();
  return request != nullptr && strcasecmp(request->layoutName, kPauseLayout) == 0;
}

// Watching a replay, the screen's only button is Exit, and it leaves at once.
void WatchButtons(CButton* button, int event) {
  if (event == BUTTON_CLICK && button != nullptr && button->GetId() == 3) ScreenQuit();
}

void GameButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  switch (button->GetId()) {
    case 1: ScreenPush(SCREEN_NEW_GAME); break;
    case 2: ScreenPush(SCREEN_OPTIONS); break;
    case 3: ScreenPush(SCREEN_EXIT); break;
    case 40: ScreenPush(SCREEN_STATISTICS); break;
    case kHudHintButton: HelpRequestHint(); break;
    case kHudUndoButton: HelpRequestUndo(); break;
    case kHudPauseButton:
      if (!GameGet().idle) ShowPause(false);
      break;
    default: break;
  }
}

void DrawLogo(uint32_t frameMs) {
  GameScreenModuleState& s = State();
  if (!s.logoLooked) {
    s.logoLooked = true;
    s.logoD3d[0] = BitmapFind("logoa.bmp");
    s.logoD3d[1] = BitmapFind("logob.bmp");
    s.logoDdraw[0] = BitmapFind("logosa.bmp");
    s.logoDdraw[1] = BitmapFind("logosb.bmp");
  }
  // NOTE: the DirectDraw-style images are placed by the size of the Direct3D-style ones.
  const GfxImage* measure = s.logoD3d[0] != nullptr ? s.logoD3d[0]->image : nullptr;
  int x = 0, y = 0;
  GameLogoPlace(GfxImageWidth(measure), GfxImageHeight(measure), s.angle1, s.angle2, &x, &y);
  BitmapEntry* const* images = GfxGetRenderer() == GFX_RENDERER_D3D ? s.logoD3d : s.logoDdraw;
  const CBoard& board = BoardGet();
  const GfxRect clip{board.left, board.top, board.right, board.bottom};
  BoardDrawImage(x, y, images[0], clip, kGfxTintNone);
  BoardDrawImage(x + GfxImageWidth(measure), y, images[1], clip, kGfxTintNone);
  GameLogoAdvance(&s.angle1, &s.angle2, frameMs);
}
}  // namespace

void GameLogoPlace(int imageWidth, int imageHeight, float angle1, float angle2, int* x, int* y) {
  const CBoard& board = BoardGet();
  const int cx = board.left + (board.right - board.left - 2 * imageWidth) / 2;
  const int cy = board.top + (board.bottom - board.top - imageHeight) / 2;
  *x = cx - static_cast<int>(std::trunc(std::sin(57.288352966308594f * angle1) * -60.0f));
  *y = cy - static_cast<int>(std::trunc(std::sin(57.288352966308594f * angle2) * -40.0f));
}

void GameLogoAdvance(float* angle1, float* angle2, uint32_t frameMs) {
  *angle1 += 0.07f * static_cast<float>(frameMs) / 1000.0f;
  *angle2 += 0.05f * static_cast<float>(frameMs) / 1000.0f;
  if (*angle1 >= 360.0f) *angle1 -= 360.0f;
  if (*angle2 >= 360.0f) *angle2 -= 360.0f;
}

void GameLogoReset() { State() = GameScreenModuleState{}; }

bool GameSaveProgress() {
  const AppSettings& settings = AppSettingsGet();
  return ProgressSave(settings.customCursor, settings.music, ServicesDirect3DActive(),
                      WindowIsWindowed());
}

CGameScreen::CGameScreen() {
  ServicesSetBackground("art/ui/main.jpg");
  ServicesLayoutLoad(kMainLayout);
  ButtonHandlerSet(GameButtons);
  HudShowGameButtons(false, false, false);  // hidden before the first picture: the idle board comes first
  StatsLoad();
  ScoresLoad();
  // Every game played from here on is kept as a replay (none while one is watched).
  ReplayRecordEnable(!ReplayWatching());
  // The HUD notes, the idle board, the high scores, the seed tables, the level names, the awards.
  GameScreenEnter();
  uint32_t seed = 0;
  if (HarnessRandomSeed(&seed)) RandomBoardsSeedFrom(seed);
  if (ReplayWatching()) {
    ButtonHandlerSet(WatchButtons);
    for (int id : {1, 2, 40}) {
      if (CButton* button = ButtonFind(id)) button->SetVisible(false);
    }
    ReplayWatchBegin();
  } else if (DailyStartsAtEntry()) {
    DailyStart();
  }
  MusicOpen("sound\\music\\crystal.ogg");
  if (AppSettingsGet().music) MusicPlay(1);
  MusicSetVolume(0);
}

CGameScreen::~CGameScreen() {
  ReplayRecordEnable(false);
  if (ReplayWatching()) {
    // NOTE: the replay's deal changed the record in memory (its settings, its level): nothing
    // of a watched game is saved.
    ReplayWatchEnd();
    ProgressFreeLevelNames();
    ServicesLayoutUnload(kMainLayout);
    return;
  }
  StatsSave();  // the time played since the last result
  const AppSettings& settings = AppSettingsGet();
  GameScreenLeave(settings.customCursor, settings.music, ServicesDirect3DActive(),
                  WindowIsWindowed());
  ServicesLayoutUnload(kMainLayout);
}

void CGameScreen::Update(uint32_t frameMs) {
  if (ReplayWatching()) {
    FocusSetBoardKeys(false);
    ReplayWatchUpdate();
    HudShowGameButtons(false, false, false);
    return;
  }
  // While a game is played on top, the arrows, WASD, Space and the pad's A and d-pad are the
  // board's; otherwise they move the menus' focus ring.
  const bool boardActive = GameScreenOnTop() && !GameGet().idle;
  FocusSetBoardKeys(boardActive);
  BoardKeysUpdate(boardActive);
  if (boardActive) {
    // NOTE: each key is read whether or not the other was: none is left over for later.
    if (KeyTappedAny({'H', VK_CODE_PAD_Y})) HelpRequestHint();
    const bool undoKey = KeyTappedAny({'U', VK_CODE_PAD_X});
    const bool undoChord = KeyTapped('Z') && IsKeyDown(VK_CODE_CONTROL);
    if (undoKey || undoChord) HelpRequestUndo();
  }
  StatsFrameBegin();
  HelpFrameBegin(boardActive);
  GameFrame(frameMs);
  HelpFrameEnd(frameMs, boardActive);
  StatsFrameEnd(frameMs, boardActive);
  // A start card, a setup page or a result page: what follows is a new game for hints and undo
  // (the result pages have read them).
  const int top = ScreenCurrentId();
  if (GameGet().idle || top == SCREEN_NEW_GAME || top == SCREEN_SIMPLE_START ||
      top == SCREEN_LEVEL_START || top == SCREEN_LEVEL_SELECT || top == SCREEN_COMPLETED ||
      top == SCREEN_FAIL) {
    HelpNewGame();
    StatsNewGame();
  }
  // NOTE: on top, both keys are read (a press of either is used up now); under a dialog they are
  // left alone for the dialog.
  bool pause = false;
  if (GameScreenOnTop()) {
    // NOTE: read as taps: a key pressed and let go between two frames still pauses.
    const bool escape = KeyTapped(VK_CODE_ESCAPE);
    const bool start = KeyTapped(VK_CODE_PAD_START);
    pause = escape || start;
  }
  if (pause) ShowPause(true);
  HudShowGameButtons(!GameGet().idle, GameHasTarget(), HelpUndoAllowed());
}

// Under a dialog the clock stands and the logo is not shown: a board at rest, with no pop-up
// rising and the score shown as it is, changes no more until the dialog goes.
bool CGameScreen::Still() const {
  if (ReplayWatching()) return ReplayWatchStill() && GameGet().displayedScore == GameGet().score;
  if (GameScreenOnTop() || !RulesAtRest() || GameGet().displayedScore != GameGet().score) {
    return false;
  }
  for (const Popup& popup : MatchGet().popups) {
    if (popup.active) return false;
  }
  return true;
}

void CGameScreen::Draw(uint32_t frameMs) {
  if (ReplayWatching()) {
    DrawBoard(frameMs, ReplayWatchBoardCovered());
    return;
  }
  // NOTE: a stopped clock is no time to study the board: a timed game's pause page hides it.
  if (!GameGet().idle && GameIsTimed() && PausePageShown()) {
    DrawBoardHidden();
  } else {
    DrawBoard(frameMs, !GameScreenOnTop());
  }
  if (!GameGet().idle && GameScreenOnTop()) {
    HelpDraw();
    BoardCursorDraw();
  }
  if (GameGet().idle && GameScreenOnTop()) DrawLogo(frameMs);
}
