// The title screen. Depends on: app/services.h (layout, background, first run),
// game/progress.h (hint index), gui/button.h, platform/clock.h.
#include "screens/title_screen.h"

#include "app/engine.h"
#include "game/progress.h"
#include "game/replay_watch.h"
#include "game/screen_ids.h"

namespace {
const char* const kTitleLayout = "resources/title.but";
const uint32_t kTitleShowMs = 3000;

const char* const kHints[TITLE_HINT_COUNT] = {
    "HINT: Clear the board completely to double your score!",
    "HINT: Cascades give you more points than combos!",
    "HINT: The more tiles in one group, the more points!",
    "HINT: Use static blocks to hold vital tiles in place!",
    "HINT: You do not have to clear static blocks in order to clear the whole board!",
    ("HINT: Beware of combos or cascades that leave fewer than 3 tiles of a kind: they cannot "
     "be cleared without a wildcard!"),
    "HINT: Whatever you do, don't Tumbrix!",
    "HINT: Keep your eye on the high score!",
    "HINT: Listen out for the 5-second countdown!",
    "HINT: Wildcards are rare: use them wisely!",
    "HINT: Hold the mouse button down while you drag a line to see the groups it would make!",
    "HINT: Don't rush to clear simple groups!",
    "HINT: Moving a row or a column can have drastic effects elsewhere on the board!",
    "HINT: Moving a row while tiles are still falling can be a useful trick!",
    "HINT: Remember, tiles pushed off one edge of the board come back at the other!",
    "HINT: Time goes by faster than you think: keep an eye on the timer!",
    "HINT: The key to the hard levels is to clear the whole board!",
    "HINT: Practise in Relaxed games, away from the pressure of the timer and the target scores!",
    "HINT: Complete the easy levels to unlock the bonus 3D tiles!",
    "HINT: Complete the normal levels to unlock the bonus gravity tiles!",
    "HINT: Complete the hard levels to unlock the bonus small tiles!",
    "HINT: Every 9 levels you clear down to their static blocks earn you an award!",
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
  // A replay to watch goes to its game at once.
  if (!ReplayWatching() && static_cast<int32_t>(ClockNowMs() - m_deadlineMs) <= 0) return;
  bool firstRun = AppSettingsGet().firstRun && !ReplayWatching();
  ScreenReplace(SCREEN_GAME);  // destroys this screen: no member is touched after it
  if (firstRun) ScreenPush(SCREEN_INTRO);
}
