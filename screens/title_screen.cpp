// The title screen. Depends on: app/services.h (layout, background, first run),
// game/progress.h (hint index), gui/button.h, platform/clock.h.
#include "screens/title_screen.h"

#include "app/services.h"
#include "game/progress.h"
#include "game/screen_ids.h"
#include "gui/button.h"
#include "i18n/language.h"
#include "platform/clock.h"

namespace {
const char* const kTitleLayout = "resources/title.but";
const uint32_t kTitleShowMs = 3000;

const char* const kHints[TITLE_HINT_COUNT] = {
    "HINT: Clear the board completely to double your score!",
    "HINT: Cascades give you more points then Combos!",
    "HINT: Remember more blocks in one combo means more points!",
    "HINT: Use static blocks to 'hold' vital blocks!",
    "HINT: You do not have to clear static blocks in order to clear the whole board!",
    ("HINT: Be careful not to trigger off accidental combos/cascades that leave 2 or less of a "
     "certain block type, they cannot be cleared without a wildcard block!"),
    "HINT: Whatever you do , don't Tumbrix!",
    "HINT: Keep your eye on the Hiscore!",
    "HINT: Listen out for the 5 second countdown!",
    "HINT: Wildcard blocks are rare, use them wisely!",
    "HINT: When moving a row/column keep the mouse button pressed to highlight potential Combos!",
    "HINT: Don't rush in to clear simple combos!",
    "HINT: Moving a row/colum can have drastic affects elsewhere on the board!",
    "HINT: Try moving a row while a piece is falling, can be a useful aid!",
    "HINT: Remember,blocks wrap around from the bottom of screen to the top again!",
    "HINT: Time goes by faster than you think when playing, keep an eye on the Timer!",
    "HINT: The key to completing the pro levels is to try and clear the whole board!",
    "HINT: Practice in the Relaxed games to avoid the pressure of the Timer or Targetscores!",
    "HINT: Complete easy boards to unlock bonus 3D Tile Set!",
    "HINT: Complete normal boards to unlock bonus Gravity Modifier tiles!",
    "HINT: Complete hard boards to unlock bonus board Small Tile Size!",
    "HINT: Remember for every 9 boards fully cleared in Gotta Get Them All mode you get an Award!",
};

// Buttons of the title layout that the title screen keeps out of sight.
const int kHiddenButtons[] = {10, 11, 12, 13, 30, 31};

void TitleButtons(CButton* button, int event) {
  (void)button;
  (void)event;
}
}  // namespace

const char* TitleHint(int index) {
  // NOTE: a damaged game state file may hold any index, negative ones included.
  int reduced = index % TITLE_HINT_COUNT;
  if (reduced < 0) reduced += TITLE_HINT_COUNT;
  return kHints[reduced];
}

int TitleNextHint() {
  int32_t& stored = ProgressRecord().nextHint;
  int hint = stored % TITLE_HINT_COUNT;
  if (hint < 0) hint += TITLE_HINT_COUNT;
  stored = (hint + 1) % TITLE_HINT_COUNT;
  return hint;
}

CTitleScreen::CTitleScreen() {
  ServicesSetBackground("art/ui/title.jpg");
  m_deadlineMs = ClockNowMs() + kTitleShowMs;
  ServicesLayoutLoad(kTitleLayout);
  ButtonHandlerSet(TitleButtons);
  int hint = TitleNextHint();
  if (CButton* text = ButtonFind(1)) text->SetText(I18nText(TitleHint(hint)));
  for (int id : kHiddenButtons) {
    if (CButton* button = ButtonFind(id)) button->SetVisible(false);
  }
}

CTitleScreen::~CTitleScreen() { ServicesLayoutUnload(kTitleLayout); }

void CTitleScreen::Update(uint32_t frameMs) {
  (void)frameMs;
  // NOTE: compared as a signed difference so that a wrap of the 32-bit clock during the three
  // seconds neither ends the title early nor keeps it for 49 days.
  if (static_cast<int32_t>(ClockNowMs() - m_deadlineMs) <= 0) return;
  bool firstRun = AppSettingsGet().firstRun;
  ScreenReplace(SCREEN_GAME);  // destroys this screen: no member is touched after it
  if (firstRun) ScreenPush(SCREEN_INTRO);
}
