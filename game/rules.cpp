// The rules of play: game types, game start, level reset, target, timer, possible-group analysis,
// level end, awards, group completion and the headless game frame.
// Depends on: game/board, game/match, game/gravity, game/moves, game/progress, game/hud,
// game/sounds, app/screen.h (ScreenPush, ScreenCurrentId), platform/clock.h.
#include "game/board_cursor.h"
#include "game/rules.h"

#include <algorithm>  // std::stable_sort
#include <cmath>      // std::trunc
#include <cstdio>     // snprintf
#include <cstdlib>    // std::abs

#include "app/engine.h"
#include "game/board.h"
#include "game/gravity.h"
#include "game/hud.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/progress.h"
#include "game/replay.h"
#include "game/screen_ids.h"
#include "game/sounds.h"

// Each frame updates the board, then either fills it or applies the rules: pay out combos, test
// whether enough matching cells remain, run the timer, and push a result screen when the level
// ends. Game, timer and score values sit in one shared state object, and the type number stored
// there selects the flags that the other functions consult. The timer's home position has to be
// remembered before the timer is first drawn, because drawing moves that same element. A target of
// 0 means not yet computed, and the frame fills it in from the cells on the board.
const GameTypeFlags kGameTypes[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

namespace {
struct RulesModuleState {
  GameState game = [] {
    GameState initial{};
    initial.timer = 1.0f;
    initial.timerRate = 2.0f;
    initial.retries = 2;
    return initial;
  }();
  GameOnTopQuery onTop = nullptr;
  GameLevelEndObserver levelEndObserver = nullptr;
  int timerHomeX = 0;
  int timerHomeY = 0;
};
RulesModuleState& State() {
  static RulesModuleState state;
  return state;
}

void ShowNumber(int buttonId, const char* format, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  HudSetText(buttonId, text);
}

// No kind can form a group any more: the level is over.
void LevelEnd() {
  // The observer runs before the score, the saved record or the screen changes, so it sees the
  // level as play left it.
  if (State().levelEndObserver != nullptr) State().levelEndObserver();
  GameState& game = GameGet();
  CBoard& board = BoardGet();
  // The target is compared with the score before any all-clear doubling, so clearing the board
  // cannot rescue a score that is too low.
  if (GameHasTarget() && game.score < game.target) {
    GameSound("ahhhcrowd");
    ScreenPush(SCREEN_FAIL);
    return;
  }
  if (ClearBoard()) {
    PopupAdd(board.left + (board.right - board.left) / 2 - 128, board.bottom - 32, 9);
    // Doubled before the completion screen is pushed, because that screen's constructor reads the
    // score for its total and high score.
    game.score *= 2;
    GameSound("allclear");
    if (GameHasTarget() && game.level >= 0 && game.level < 36) {
      ProgressRecord().allClear[GameIsSmall() ? 1 : 0][game.level] = 1;
    }
  }
  GameSound("cheercrowd");
  if (GameHasTarget()) {
    // The all-clear flag must already be set here: the recount turns a ninth flag into a first
    // award, and only a rise in the count is new. Clearing the same level again raises nothing.
    int32_t before = game.awardCount;
    RecountAwards();
    game.newAward = game.awardCount > before;
  } else {
    game.newAward = false;
  }
  ScreenPush(SCREEN_COMPLETED);
}
}  // namespace

GameState& GameGet() { return State().game; }
// The mask keeps the index inside the eight-entry table whatever the stored type holds.
bool GameIsSmall() { return kGameTypes[State().game.type & 7].small != 0; }
bool GameIsTimed() { return kGameTypes[State().game.type & 7].timed != 0; }
bool GameHasTarget() { return kGameTypes[State().game.type & 7].target != 0; }
// Only the low two bits count, so types 1 and 5 both give 1 and share the same row of the saved
// tables.
int GameCombination() { return static_cast<int>(State().game.type & 3); }

void StartGame(uint32_t type, bool chooseDifficulty) {
  GameState& game = GameGet();
  type &= 7;
  const GameTypeFlags& flags = kGameTypes[type];
  HudSetVisible(15, flags.timed != 0);
  HudSetVisible(17, flags.timed != 0);
  HudSetVisible(6, flags.timed != 0);
  HudSetVisible(20, flags.timed == 0);
  HudSetVisible(21, flags.target == 0);
  HudSetVisible(22, flags.target == 0);
  game.retries = 2;
  game.type = type;
  ResetLevelState();
  game.idle = false;
  if (type == 0 || type == 1) {
    if (chooseDifficulty) RandomBoardSeedTake();  // a player's game, not the idle board
    LoadLevel(0);
    if (chooseDifficulty) ReplayRecordBegin();
  } else if (chooseDifficulty) {
    ScreenPush(SCREEN_SIMPLE_START);
  }
  HudRedrawAll();
  SetGravity(0);
  // The gravity indicator beside the board shows which way tiles fall while a game is played.
  HudSetVisible(30, true);
}

void ChooseDifficulty(int difficulty) {
  static const float kRates[3] = {2.0f, 4.0f, 6.0f};
  if (difficulty < 0 || difficulty > 2) difficulty = 0;
  GameGet().timerRate = kRates[difficulty];
  if (!GameHasTarget()) {
    RandomBoardSeedTake();
    LoadLevel(12 * difficulty);
    ReplayRecordBegin();
  }
}

void ResetLevelState() {
  GameState& game = GameGet();
  ResetBoard(GameIsSmall());
  BoardCursorReset();
  game.score = 0;
  game.displayedScore = 0;
  HudSetText(9, "00000000");
  game.timer = 1.0f;
  game.warningGiven = false;
  GameShowTimer(1.0f);
  game.playTime = 0.0f;
  FillReset();
}

int32_t TargetEstimate() {
  const CBoard& board = BoardGet();
  int32_t counts[kOrdinaryKindCount] = {};
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      int32_t kind = BoardCellAt(i, j).kind;
      if (kind >= 0 && kind < kOrdinaryKindCount) ++counts[kind];
    }
  }
  int32_t estimate = 0;
  for (int32_t n : counts) {
    // One or two cells are counted as three. Five cells give 100 * 10 + 1000 = 2000; twelve give 8
    // * 900 + 4 * 1000 = 11200. A kind with no cells adds nothing.
    if (n == 1 || n == 2) n = 3;
    if (n <= 9) {
      estimate += 100 * (n * (n - 1) / 2);
    } else {
      estimate += (n - 4) * 900;
    }
    estimate += (n / 3) * 1000;
  }
  return estimate;
}

int32_t TargetFromEstimate(int32_t estimate, int32_t level) {
  // The target rises from a quarter of the estimate at level 0 towards the whole of it. With an
  // estimate of 8000, level 18 gives 2000 + 0.5 * 6000 = 5000.
  float e = static_cast<float>(estimate);
  float value = e * 0.25f + (static_cast<float>(level) / 36.0f) * (0.75f * e);
  return static_cast<int32_t>(value);
}

void ComputeTarget() {
  GameState& game = GameGet();
  // A target already set is kept. One that comes out as 0 still counts as unset, so the next frame
  // computes it again.
  if (!GameHasTarget() || game.target != 0) return;
  game.target = TargetFromEstimate(TargetEstimate(), game.level);
  ShowNumber(4, "%08d", game.target);
  // Without an earlier high score the target stands in for it, so the completion screen reports a
  // new high score only for a total above the target.
  if (game.levelHighScore == 0) {
    game.levelHighScore = game.target;
    ShowNumber(32, "%08d", game.levelHighScore);
  }
}

int PossibleGroupAnalysis(GroupCandidate* candidates) {
  const CBoard& board = BoardGet();
  const int columns = board.columns, rows = board.rows;
  int count = 0;
  int cellColumn[kBoardCells], cellRow[kBoardCells];
  // A kind adds at most three candidates (sizes 3, 4 and 5). Stopping at 18 therefore bounds the
  // list at 20 entries, and the caller's array must have room for them.
  for (int32_t kind = 0; kind < kOrdinaryKindCount && count < 18; ++kind) {
    int n = 0;
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        int32_t k = board.cells[i * kBoardStore + j].kind;
        // A wildcard is counted again for every kind, so two cells of a kind and one wildcard are
        // enough for a candidate.
        if (k == kind || k == Wildcard) {
          cellColumn[n] = i;
          cellRow[n] = j;
          ++n;
        }
      }
    }
    if (n < 3) continue;
    // The first 256 pair distances are recorded; only the five smallest of them are ever summed,
    // so they are kept in order as they come (the same sums as sorting all of them).
    int smallest[5];
    int kept = 0;
    int recorded = 0;
    for (int p = 0; p < n && recorded < 256; ++p) {
      for (int q = p + 1; q < n && recorded < 256; ++q, ++recorded) {
        int dx = std::abs(cellColumn[p] - cellColumn[q]);
        // Distances wrap round the board edges: with 10 columns, columns 1 and 9 are 2 apart, not
        // 8.
        if (dx > columns / 2) dx = columns - dx;
        int dy = std::abs(cellRow[p] - cellRow[q]);
        if (dy > rows / 2) dy = rows - dy;
        int d = dx + dy;
        // Insertion into a sorted list of five: once it is full, a distance no smaller than the
        // last is dropped, and a smaller one overwrites the last slot and moves forward.
        if (kept == 5 && d >= smallest[4]) continue;
        int at = kept < 5 ? kept++ : 4;
        while (at > 0 && smallest[at - 1] > d) {
          smallest[at] = smallest[at - 1];
          --at;
        }
        smallest[at] = d;
      }
    }
    int32_t sum = 0;
    for (int size = 1; size <= kept; ++size) {
      sum += smallest[size - 1];
      // The cost of a group of a given size is the sum of that many smallest pair distances.
      // Distances 1, 1, 2 and 3 cost 4 for size 3 and 7 for size 4.
      if (size >= 3 && n >= size) candidates[count++] = GroupCandidate{sum, kind, size};
    }
  }
  // The cheapest candidate comes first, as RunRules takes its size from entry 0; equal costs keep
  // the order of kind, then size.
  std::stable_sort(candidates, candidates + count,
                   [](const GroupCandidate& a, const GroupCandidate& b) { return a.cost < b.cost; });
  return count;
}

void RunRules(uint32_t frameMs) {
  GameState& game = GameGet();
  const CBoard& board = BoardGet();
  MatchState& match = MatchGet();
  if (match.comboCount > 0 || board.dying) {
    if (match.comboCount > 0) {
      // The bonus uses the size stored by an earlier analysis, before this frame's analysis
      // replaces it: size 3 adds 0.3 of a full timer.
      game.timer = game.timer + static_cast<float>(game.bonusSize) * 0.1f;
      ResolveCombos(1);
    }
    GroupCandidate candidates[21];
    int found = PossibleGroupAnalysis(candidates);
    if (found == 0) {
      LevelEnd();
      // NOTE: the result screen is on top now; the timer of this frame no longer runs, so a
      // level end and a time-out never push two result screens in one frame.
      return;
    }
    game.bonusSize = candidates[0].size;
  }
  if (GameIsTimed()) {
    float seconds = static_cast<float>(frameMs) / 1000.0f;
    game.playTime += seconds;
    // Combo bonuses can lift the timer above full; the excess is cut off here before this frame's
    // time is taken away.
    if (game.timer > 1.0f) game.timer = 1.0f;
    // The factor is about 1/120 per second, so a full timer lasts 60 seconds at rate 2, 30 at rate
    // 4 and 20 at rate 6.
    game.timer -= seconds * 0.008333333767950535f * game.timerRate;
    GameShowTimer(game.timer);
    // The threshold grows with the rate, so the warning comes about 5 seconds before the end at
    // each rate: at rate 2 it is 0.083, drained at 0.0167 per second. The flag keeps it to once
    // per level reset.
    if (!game.warningGiven && game.timer < game.timerRate * 0.0416666679084301f) {
      GameSound("5secs");
      game.warningGiven = true;
    }
    if (game.timer < 0.0f) {
      GameSound("ahhhcrowd");
      ScreenPush(SCREEN_FAIL);
    }
  }
}

void RecountAwards() {
  GameState& game = GameGet();
  const GameStateRecord& record = ProgressRecord();
  int sum = 0;
  for (int size = 0; size < 2; ++size) {
    // NOTE: any non-zero word counts as one flag, so a damaged file cannot raise the count past 8.
    for (int level = 0; level < 36; ++level) sum += record.allClear[size][level] != 0 ? 1 : 0;
  }
  // The 72 flags give at most 8 awards; 20 flags give 2, showing elements 60 and 61. Element 68 is
  // a ninth one, shown only together with the full 8.
  game.awardCount = sum / 9;
  for (int id = 60; id <= 68; ++id) {
    bool shown = id - 60 < game.awardCount || (game.awardCount == 8 && id == 68);
    HudSetVisible(id, shown);
  }
}

bool CompleteGroup() {
  GameState& game = GameGet();
  // Only levels 11, 23 and 35 close a group, so this must be called before the level number is
  // advanced. The sum is widened so that the largest level cannot overflow.
  if ((static_cast<int64_t>(game.level) + 1) % 12 != 0) return false;
  int group = game.level / 12;
  if (group < 0 || group > 2) return false;
  int32_t& flag = ProgressRecord().groupCompleted[GameCombination()][group];
  bool isNew = flag == 0;
  flag = 1;
  GameSound("completedskill");
  return isNew;
}

void EnterIdleBoard() {
  GameState& game = GameGet();
  if (game.idle) return;
  ReplayRecordAbandon();
  StartGame(0, false);
  BoardGet().fillCount = BoardGet().rows * BoardGet().columns;
  game.idle = true;
  HudSetVisible(30, false);  // no game, no direction to show
}

void GameSetOnTopQuery(GameOnTopQuery query) { State().onTop = query; }
void GameSetLevelEndObserver(GameLevelEndObserver observer) { State().levelEndObserver = observer; }

bool GameScreenOnTop() {
  if (State().onTop != nullptr) return State().onTop();
  return ScreenCurrentId() == SCREEN_GAME;
}

void GameShowTimer(float t) {
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  RulesModuleState& s = State();
  // The element slides left as time runs out: at home when full, 41 pixels left at one half, 83
  // when empty.
  HudSetPosition(15, s.timerHomeX - static_cast<int>((1.0f - t) * 83.0f), s.timerHomeY);
  HudRedrawAll();
}

void GameHudRemember() {
  RulesModuleState& s = State();
  HudGetPosition(15, &s.timerHomeX, &s.timerHomeY);
}

void GameScreenEnter() {
  // This must precede EnterIdleBoard, whose level reset redraws the timer from the remembered
  // position.
  GameHudRemember();
  HudSetVisible(30, false);
  MatchGet().comboRecording = true;
  EnterIdleBoard();
  // NOTE: the seed tables are filled after the idle board is set up, so the idle board's random
  // fill continues the generator from the tables' 144 draws: the same idle board on every run.
  SeedTablesFill();
  ProgressReadLevelNames();
  ProgressReadHighScores();  // all 0 first; the file on every run but the first
  RecountAwards();
}

void GameScreenLeave(bool customCursor, bool music, bool rendererD3d, bool windowed) {
  // The save result is ignored here, so leaving goes on even when nothing could be written.
  ProgressSave(customCursor, music, rendererD3d, windowed);
  ProgressFreeLevelNames();
}
