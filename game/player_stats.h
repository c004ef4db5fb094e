// The player's statistics, kept in stats.ini beside the saves (game/player_files.h): games played
// and won and the best score per game type, the completions of every prepared level per board,
// all-clears, the longest combo and cascade, and the time played. A game counts when it reaches
// its result page (a completed board or level counts as won, a failed one as played).
//   StatsLoad / StatsSave     the file (the game screen's creation; every result; the exit)
//   StatsFrameBegin / StatsFrameEnd   around the game frame: combos, cascades and time played
//   StatsRecordResult         a result page: played, won, best, level completion, all-clear
//   StatsLevelsCompleted      prepared levels completed at least once, per board and group
//   StatsAverageGameMs        time played over games played
#pragma once

#include <cstdint>

struct PlayerStats {
  int64_t played[8];
  int64_t won[8];
  int64_t best[8];
  int64_t completed[4][36];  // [type & 3][level]: completions of each prepared level
  int64_t allClears;
  int64_t longestCombo;      // groups cleared by one resolution
  int64_t longestCascade;    // resolutions in a row that no move made, after one move
  int64_t playMs;            // while a game is played with the game screen on top
};

void StatsLoad();
bool StatsSave();
const PlayerStats& StatsGet();
void StatsFrameBegin();
// playing: a game (not the idle board) with the game screen on top.
void StatsFrameEnd(uint32_t frameMs, bool playing);
// A new game is about to start (a start card or a setup page): no cascade runs on.
void StatsNewGame();
void StatsRecordResult(uint32_t type, bool won, int32_t score, int32_t level, bool allClear);
int StatsLevelsCompleted(int combination, int group);
int64_t StatsGamesPlayed();
int64_t StatsAverageGameMs();
// The all-clear's pop-up is on the board: the level just ended with the board cleared.
bool StatsAllClearShown();
void StatsReset();  // all zero, nothing read (tests)
