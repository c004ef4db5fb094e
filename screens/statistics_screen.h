// The statistics page (screen 15, from the game screen's menu) and the score tables (screen 16,
// from the statistics page): the player's records of game/player_stats.h and
// game/score_tables.h, in the player's language.
//   CStatisticsScreen   games per type, levels completed, all-clears, combos, time; button 1
//                       opens the score tables, 2 goes back
//   CScoreTablesScreen  one table at a time: 3 and 4 step through the game types, 5 and 6
//                       through a target game's levels ("All levels" first); 2 goes back
//   StatisticsGameTypeName   the name of a game type as the pages show it (English key)
//   StatisticsDuration       "h:mm:ss" (or "m:ss" under an hour) of milliseconds
#pragma once

#include <cstdint>
#include <string>

#include "app/engine.h"

class CStatisticsScreen : public CScreen {
 public:
  CStatisticsScreen();
  ~CStatisticsScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

class CScoreTablesScreen : public CScreen {
 public:
  CScoreTablesScreen();
  ~CScoreTablesScreen() override;
  bool Still() const override { return true; }  // a page of buttons: nothing moves by itself
};

const char* StatisticsGameTypeName(uint32_t type);
std::string StatisticsDuration(int64_t milliseconds);
