// The beam search of the level tools: from the position the level player holds, every line turned
// either way, played to rest through the real rules, the children ranked by score plus how close
// like tiles lie. Used by the solver to find stored solutions and by the meter for its effort.
//
//   Search          one beam search for the target (level ended with the target reached) or an all clear
//   SearchAllClear  the all-clear search with its weight sets tried in turn
#pragma once

#include <cstdint>
#include <vector>

#include "level_text.h"

struct SearchResult {
  bool found = false;
  std::vector<LevelMove> moves;
  int32_t score = 0;
  int64_t expansions = 0;  // boards of the beam whose children were played
  int64_t played = 0;      // moves played from them (the search's effort)
};

// How a child board is ranked: score and closeness of like tiles, less a price per tile left; the
// all-clear search also weighs how far apart the remaining tiles lie and keeps wildcards longer.
struct SearchWeights {
  double score;      // per point
  double closeness;  // per unit of closeness
  double tile;       // per tile left
  double spread;     // per unit of spread
  double wildcard;   // per wildcard left
};
extern const SearchWeights kTargetWeights;

// Searches from the level player's current position (which it leaves changed). allClear: the
// level must end with only static blocks left; otherwise with the target reached. maxPlayed > 0
// gives up after playing that many moves.
SearchResult Search(bool small, bool allClear, int width, int maxDepth, const SearchWeights& w,
                    int64_t maxPlayed = 0);
SearchResult SearchAllClear(bool small, int width);
// The depth the solver allows the target search on a board size.
int SearchTargetDepth(bool small);
