// The difficulty meter of the prepared levels: simulated players play a level through the real
// rules (the level player, as the solver does) and the share of them who reach the target is the
// level's ease. A simulated player turns one line by one cell per move, picking at random among
// every line of the board either way, with the moves that clear tiles at once (the turned board
// holds a run, as the drag preview shows it) weighted up; it plays until the target is reached,
// the level ends or its budget of moves is spent. Every player has its own generator seeded from
// the meter's seed and the player's number, so a measure is the same however it is split up.
//
//   MeterLevel        the players' share, their distinct winning first moves, and optionally the
//                     solver's effort to find a target solution and the share the board would
//                     have at every level number
//   MeterCurveRead / MeterCurveWrite   the stored curve (one row per level)
//   MeterCurveCheck   the ordering rules a curve must keep, as messages
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MeterOptions {
  int players = 2000;
  int budget = 40;         // moves per player
  uint32_t seed = 1;
  int scoringWeight = 4;   // weight of a move that clears at once, against 1 for the others
  int jobs = 1;            // processes at work on a level: player workers, and this one searching
  bool searchEffort = true;
  int searchWidth = 24;    // the solver's beam width
  int64_t searchBudget = 30000;  // moves the search may play before it gives up
  // The players play on past the target, so that the share the board would have at every level
  // number (its target rising with the number) comes from the same players (MeterResult::shareAt).
  bool everyLevel = false;
};

struct MeterResult {
  int level = 0;             // 0..35
  bool small = false;
  int players = 0;
  int wins = 0;              // players who reached the target
  int winningFirstMoves = 0; // distinct first moves among the winners
  double winMoves = 0.0;     // mean moves a winner needed
  bool searchFound = false;  // the solver's target search (when measured)
  int searchMoves = 0;       // length of its solution
  int64_t searchPlayed = 0;  // moves it played to find it (the budget when it found none)
  int32_t estimate = 0;      // the board's target estimate
  double shareAt[36] = {};   // with everyLevel: the share were the board level n (0..35)
  double Share() const { return players > 0 ? static_cast<double>(wins) / players : 0.0; }
};

// gameFolder holds resources/NN_B.dat of the level. false (with a message) when the level cannot
// be played.
bool MeterLevel(const char* gameFolder, int level, bool small, const MeterOptions& options,
                MeterResult& result, std::string& error);

// The curve file: comment lines (#), then "NN_B share" per level, share a fraction 0..1 with
// three decimals. Read gives the shares indexed [small][level], -1 where a level has no row.
std::string MeterCurveText(const std::vector<MeterResult>& results, const std::string& comment);
bool MeterCurveRead(const std::string& path, double shares[2][36], std::string& error);

// The rules of a rising curve on each board size: every group's median share clearly below the
// one before (by groupDrop), no level's share more than riseMargin above the level before it (the
// first level of a group too, against the last of the group before), and the first levels of the
// easy group won by most players. Returns one message per broken rule (empty: the curve keeps
// them).
struct MeterCurveRules {
  double groupDrop = 0.10;
  double riseMargin = 0.05;
  int gentleLevels = 3;       // the first levels of the easy group ...
  double gentleShare = 0.5;   // ... each won by more than this share
};
std::vector<std::string> MeterCurveCheck(const double shares[2][36], const MeterCurveRules& rules);
double MeterMedian(std::vector<double> values);
