// The difficulty meter of the prepared levels: simulated players play a level through the rules
// engine (the level player, as the solver does) and the share of them who reach the target is the
// level's ease. A simulated player turns one line by one cell per move; it plays until the target
// is reached, the level ends or its budget of moves is spent. The players form a ladder of tiers:
// the random player picks at random among every line of the board either way, with the moves that
// clear tiles at once (the turned board holds a run, as the drag preview shows it) weighted up;
// the hasty player makes the greedy player's move, but on a share of its moves (the noise) the
// random player's instead, as a player who does not always look; the greedy player plays every
// move and takes the one that scores most at once; the planner takes the one that scores most
// together with the best move after it. Ties go to the player's generator, seeded from the
// meter's seed, the tier and the player's number, so a measure is the same however it is split
// up. The hasty player is the middle tier: the greedy one wins most boards with its first move,
// so its share is 100 % or 0 % and does not tell boards apart.
//
//   MeterLevel        the players' share, their distinct winning first moves, and optionally the
//                     solver's effort to find a target solution and the share the board would
//                     have at every level number
//   MeterCurveRead / MeterCurveText   the stored curve (one row per level, a share per tier)
//   MeterCurveCheck   the ordering rules a curve must keep, as messages
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The ladder of simulated players, weakest first.
enum MeterTier {
  METER_RANDOM = 0,   // a line at random, a move that clears at once weighted up
  METER_HASTY = 1,    // the greedy move, on a share of its moves the random one
  METER_GREEDY = 2,   // the move that scores most at once (ties at random)
  METER_PLANNER = 3,  // the move that scores most with the best move after it (ties at random)
};
constexpr int kMeterTiers = 4;
constexpr int kMeterMiddle = METER_HASTY;  // the tier whose share must fall level by level
extern const char* const kMeterTierNames[kMeterTiers];  // "random", "hasty", "greedy", "planner"

struct MeterOptions {
  int tier = METER_RANDOM;
  int players = 2000;
  int budget = 40;         // moves per player
  uint32_t seed = 1;
  int scoringWeight = 4;   // weight of a move that clears at once, against 1 for the others
  int noisePercent = 50;   // the hasty player's moves made at random, in percent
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

// The stored curve: the share of each tier's players at every level, -1 where it has none.
struct MeterCurve {
  double share[kMeterTiers][2][36];  // [tier][small][level]
  MeterCurve();
};

// The curve file: comment lines (#), then "NN_B random hasty greedy planner" per level, each
// share a fraction 0..1 with three decimals, or "-" for a tier not measured (a row of one share
// is the random tier's).
std::string MeterCurveText(const MeterCurve& curve, const std::string& comment);
bool MeterCurveRead(const std::string& path, MeterCurve& curve, std::string& error);

// The rules of the curve on each board size. Between the tiers of the ladder: every level won by
// at least strongestShare of the strongest tier; within each group the middle tier's share falls
// from level to level, rising by middleRise at most; between two neighbouring levels (the last of
// a group and the first of the next too) the middle tier's share falls by largestFall at most.
// Of the random players: every group's median share clearly below the one before (by groupDrop),
// no level's share more than riseMargin above the level before it (the first level of a group
// too), and the first levels won by more than gentleShare. A margin of 1 or more turns its rule
// off. Returns one message per broken rule (empty: the curve keeps them).
struct MeterCurveRules {
  double strongestShare = 0.02;
  double middleRise = 0.03;
  double largestFall = 0.10;
  int middleLevels = 36;      // the middle tier's rules hold on the first levels of each board
  double groupDrop = 0.10;
  double riseMargin = 0.05;
  int gentleLevels = 3;       // the first levels of the easy group ...
  double gentleShare = 0.5;   // ... each won by more than this share of the random players
};
std::vector<std::string> MeterCurveCheck(const MeterCurve& curve, const MeterCurveRules& rules);
double MeterMedian(std::vector<double> values);
