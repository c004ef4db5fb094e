// Watching a replay on the game screen. Depends on: game/replay (the file, the deal, the frames),
// game/rules (the game state, the on-top query), game/board_input (the HUD's follow),
// game/hud, game/screen_ids, app/engine.h (the factory of the end page, the clock that paces it,
// the keys).
#include "game/replay_watch.h"

#include <cstdio>

#include "app/engine.h"
#include "game/board_input.h"
#include "game/hud.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/screen_ids.h"

namespace {
// NOTE: a stalled frame (a window dragged, a slow disk) is not caught up all at once: the
// replay goes on from where it was.
const uint32_t kMostCatchUpMs = 250;
const int kMostFramesPerUpdate = 8;
// Right runs ahead at most this much of the game's clock, or to the next move.
const uint32_t kSkipMs = 5000;

struct WatchState {
  bool loaded = false;
  std::string path;
  Replay replay;
  ReplayCursor cursor;
  bool playing = false;  // dealt and not over
  bool paused = false;
  bool over = false;
  uint32_t lastClock = 0;
  uint32_t dueMs = 0;  // real time not yet played
};
WatchState g_watch;

bool WatchOnTop() {
  return g_watch.playing && ScreenCount() == 1 && !ReplayFrameCovered(g_watch.cursor);
}

// Stands where the result page would: the game's end without the page's high scores, daily
// score, statistics or saves.
class CReplayEndScreen : public CScreen {
 public:
  explicit CReplayEndScreen(bool completed) {
    GameState& game = GameGet();
    const int32_t total = ReplayFinalScore(completed);
    game.score = total;
    std::printf("replay %s: ended, %d points (the file says %d)\n", g_watch.path.c_str(), total,
                g_watch.replay.score);
    std::fflush(stdout);
    g_watch.over = true;
    g_watch.playing = false;
  }
};

CScreen* WatchFactory(int id) {
  if (id == SCREEN_COMPLETED || id == SCREEN_FAIL) return new CReplayEndScreen(id == SCREEN_COMPLETED);
  return ScreenCreate(id);
}

void Finish() {
  if (!g_watch.playing) return;
  // The frames ran out without a result page of the rules (the pause page's End Game): the
  // score as it stands, without a time bonus, as --verify counts it.
  ScreenPush(SCREEN_FAIL);
}

void PlayFrame() {
  if (!ReplayStepFrame(&g_watch.cursor)) {
    Finish();
    return;
  }
  if (ReplayCursorAtEnd(g_watch.cursor) && ScreenCount() == 1) Finish();
}
}  // namespace

bool ReplayWatchLoad(const char* path) {
  g_watch = WatchState{};
  if (!ReplayLoadFile(path, &g_watch.replay)) return false;
  g_watch.path = path;
  g_watch.loaded = true;
  return true;
}

bool ReplayWatching() { return g_watch.loaded; }

void ReplayWatchBegin() {
  if (!g_watch.loaded) return;
  ReplayRecordEnable(false);
  ScreenSetFactory(WatchFactory);
  GameSetOnTopQuery(WatchOnTop);
  g_watch.cursor = ReplayCursor{};
  g_watch.cursor.replay = &g_watch.replay;
  g_watch.paused = false;
  g_watch.over = false;
  g_watch.dueMs = 0;
  g_watch.lastClock = ClockNowMs();
  std::string problem;
  if (!ReplayDeal(g_watch.replay, WatchOnTop, &problem)) {
    std::fprintf(stderr, "replay %s: %s\n", g_watch.path.c_str(), problem.c_str());
    ScreenQuit();
    return;
  }
  g_watch.playing = true;
  GameGet().displayedScore = GameGet().score;
  HudRedrawAll();
}

void ReplayWatchUpdate() {
  if (!g_watch.loaded) return;
  const uint32_t now = ClockNowMs();
  uint32_t elapsed = now - g_watch.lastClock;
  g_watch.lastClock = now;
  if (elapsed > kMostCatchUpMs) elapsed = kMostCatchUpMs;
  if (KeyTapped(VK_CODE_ESCAPE)) {
    ScreenQuit();
    return;
  }
  if (KeyTapped(VK_CODE_SPACE) && g_watch.playing) {
    g_watch.paused = !g_watch.paused;
    g_watch.dueMs = 0;
  }
  const bool skip = KeyTapped(VK_CODE_RIGHT);
  if (g_watch.playing && !g_watch.paused) {
    if (skip) {
      // Runs ahead without drawing, up to the frame a move begins or a few seconds on.
      uint32_t ran = 0;
      do {
        ran += ReplayCursorClockMs(g_watch.cursor);
        PlayFrame();
      } while (g_watch.playing && ran < kSkipMs && !ReplayCursorBeforeMove(g_watch.cursor));
      g_watch.dueMs = 0;
    } else {
      g_watch.dueMs += elapsed;
      for (int n = 0; n < kMostFramesPerUpdate && g_watch.playing; ++n) {
        // NOTE: a frame recorded after a long stall (a window moved, the first run's loading)
        // plays when a stall's worth of time has come, not never.
        uint32_t next = ReplayCursorClockMs(g_watch.cursor);
        if (next > kMostCatchUpMs) next = kMostCatchUpMs;
        if (next > g_watch.dueMs) break;
        g_watch.dueMs -= next;
        PlayFrame();
      }
      if (g_watch.dueMs > kMostCatchUpMs) g_watch.dueMs = kMostCatchUpMs;
    }
  }
  GameHudFollow(!ReplayWatchBoardCovered());
}

bool ReplayWatchBoardCovered() {
  return g_watch.playing && ReplayFrameCovered(g_watch.cursor);
}

bool ReplayWatchStill() { return !g_watch.playing || g_watch.paused; }

void ReplayWatchEnd() {
  if (!g_watch.loaded) return;
  GameSetOnTopQuery(nullptr);
  ScreenSetFactory(nullptr);
  g_watch.playing = false;
}
