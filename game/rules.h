// The rules of play: game types, the state of the current game and level, starting a game,
// resetting a level, the target score, the timer, the possible-group analysis, the level end, the
// awards and the group completions.
//
//   StartGame          a new game of a type (pushes the difficulty screen when asked)
//   ChooseDifficulty   easy / normal / hard from the difficulty screen
//   ResetLevelState    board reset, score 0, timer full, fill schedule reset
//   ComputeTarget      the target of a target-score game whose target is still 0
//   RunRules           the per-frame rules after the board update
//   PossibleGroupAnalysis  the cheapest candidate group; none ends the level
//   RecountAwards      awards from the 72 all-clear flags
//   CompleteGroup      the completion flag of the current level's group (next level)
//   EnterIdleBoard     the relaxed board behind the menu, filled from the seeded generator
//   GameScreenEnter / GameScreenLeave   the game screen's state set-up and save
#pragma once

#include <cstdint>

// Game type flags (the type's bits).
constexpr uint32_t kGameTypeSmall = 1;
constexpr uint32_t kGameTypeTimed = 2;
constexpr uint32_t kGameTypeTarget = 4;

struct GameTypeFlags {
  uint32_t small;
  uint32_t timed;
  uint32_t target;
};
extern const GameTypeFlags kGameTypes[8];

// State of the current game and level (process-wide).
struct GameState {
  uint32_t type;          // 0..7
  int32_t level;          // 0..35, 36 after the last level
  int32_t difficulty;     // 0 easy, 1 normal, 2 hard
  int32_t score;
  int32_t displayedScore; // follows the score on the HUD
  int32_t target;         // 0 = not yet computed
  int32_t levelHighScore;
  float timer;            // 1.0 = full bar
  float timerRate;        // 2.0, 4.0 or 6.0
  bool warningGiven;      // "5secs" played
  float playTime;         // seconds played in this level of a timed game
  int32_t bonusSize;      // size of the last analysis' best candidate
  int32_t retries;
  int32_t awardCount;     // 0..8
  bool newAward;
  bool idle;              // the idle board behind the menu
  const char* levelName;  // of the current level (target-score games), or nullptr
};

GameState& GameGet();
bool GameIsSmall();
bool GameIsTimed();
bool GameHasTarget();
int GameCombination();  // type & 3: 0 normal untimed, 1 small untimed, 2 normal timed, 3 small timed

void StartGame(uint32_t type, bool chooseDifficulty);
void ChooseDifficulty(int difficulty);  // sets the timer rate; loads 12 * d for games without target
void ResetLevelState();
int32_t TargetEstimate();
int32_t TargetFromEstimate(int32_t estimate, int32_t level);
void ComputeTarget();
void RunRules(uint32_t frameMs);

struct GroupCandidate {
  int32_t cost;
  int32_t kind;
  int32_t size;
};
// Fills up to 21 candidates sorted by cost; returns how many (0 = no kind can form a group).
int PossibleGroupAnalysis(GroupCandidate* candidates);

void RecountAwards();
// Sets the completion flag when (level + 1) is a multiple of 12; true when it was newly set.
bool CompleteGroup();
// The idle board behind the menu: StartGame(0), the fill from the seeded generator.
void EnterIdleBoard();

// Called when the analysis finds no candidate, before the level end clears the board (tools and
// tests watch the final board through it).
typedef void (*GameLevelEndObserver)();
void GameSetLevelEndObserver(GameLevelEndObserver observer);

// Screen-stack view used by the rules: whether the game screen is on top. Defaults to the real
// stack; tests and tools may replace it.
typedef bool (*GameOnTopQuery)();
void GameSetOnTopQuery(GameOnTopQuery query);
bool GameScreenOnTop();

// The timer bar: button 15 moved left of its home position as time runs out.
void GameShowTimer(float t);
void GameHudRemember();  // notes the timer bar's home position (the game screen's constructor)

// Registers the "game", "board" and "progress" sections of the harness's state snapshot.
void GameDumpRegister();

// The game screen's own set-up and tear-down of the game state, for the screen to call around its
// layout and music: HUD notes (timer bar home, gravity button hidden), combo recording on, the idle
// board, high scores zeroed then read (marked changed on a first run), the seed tables, the level
// names and the award recount. GameScreenLeave saves the record (with the settings given) and the
// high scores when they changed, then frees the level names.
void GameScreenEnter();
void GameScreenLeave(bool customCursor, bool music, bool rendererD3d, bool windowed);
