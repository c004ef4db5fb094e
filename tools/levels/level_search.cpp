// The level tools' beam search; see level_search.h.
// Depends on: game/ (board, rules), the level player.
#include "level_search.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "game/board.h"
#include "game/rules.h"
#include "level_play.h"

namespace {
// Folds the gravity and the kind of each cell, column by column, into 64 bits. The score is not
// part of it, so two positions with the same tiles and gravity count as one board to Search.
uint64_t BoardHash() {
  const CBoard& board = BoardGet();
  uint64_t h = 1469598103934665603ull ^ board.gravity;
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) {
      h ^= static_cast<uint64_t>(BoardCellAt(i, j).kind);
      h *= 1099511628211ull;
    }
  return h;
}

struct Counts {
  int kind[kOrdinaryKindCount] = {};
  int wildcards = 0;
  int arrows = 0;
};

// Static blocks and empty cells fall into none of the counts, so an otherwise cleared board counts
// zero tiles. Ordinary kinds index the array directly.
Counts CountTiles() {
  Counts c;
  const CBoard& board = BoardGet();
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) {
      int32_t k = BoardCellAt(i, j).kind;
      if (k < kOrdinaryKindCount) ++c.kind[k];
      if (k == Wildcard) ++c.wildcards;
      if (k >= GravityDown && k <= GravityRight) ++c.arrows;
    }
  return c;
}

// How close like tiles lie: neighbours and next-but-one cells of one kind (wildcards join any).
int Closeness() {
  // Looks only right and down, so each pair counts once. Three like tiles in a row give 3 + 3 for
  // the neighbours and 1 for the outer pair, 7 in all. Pairs across the board's edge are not
  // counted here, though Spread does measure round it.
  const CBoard& board = BoardGet();
  int value = 0;
  auto kindAt = [&](int i, int j) { return BoardCellAt(i, j).kind; };
  auto same = [](int32_t a, int32_t b) {
    if (a > Wildcard || b > Wildcard) return false;
    return a == b || a == Wildcard || b == Wildcard;
  };
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) {
      int32_t k = kindAt(i, j);
      if (k > Wildcard) continue;
      if (i + 1 < board.columns && same(k, kindAt(i + 1, j))) value += 3;
      if (j + 1 < board.rows && same(k, kindAt(i, j + 1))) value += 3;
      if (i + 2 < board.columns && same(k, kindAt(i + 2, j))) value += 1;
      if (j + 2 < board.rows && same(k, kindAt(i, j + 2))) value += 1;
    }
  return value;
}

// How far apart the tiles that still have to meet lie: for every tile, the distance to the
// nearest tile it could clear with (an arrow: the nearest ordinary tile). Guides the end game.
int Spread() {
  const CBoard& board = BoardGet();
  struct At {
    int i, j;
    int32_t kind;
  };
  std::vector<At> tiles;
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) {
      int32_t k = BoardCellAt(i, j).kind;
      if (k <= Wildcard) tiles.push_back(At{i, j, k});
    }
  int total = 0;
  for (const At& a : tiles) {
    bool arrow = a.kind >= GravityDown && a.kind <= GravityRight;
    // 99 marks a tile without a partner. No real distance gets there: with the way round the edge,
    // the small board allows at most 8 + 6 = 14.
    int best = 99;
    for (const At& b : tiles) {
      if (&a == &b) continue;
      // The relation is one-sided: an arrow looks for an ordinary tile, but an ordinary tile does
      // not take an arrow as its partner.
      bool partner = arrow ? b.kind < kOrdinaryKindCount
                           : (b.kind == a.kind || b.kind == Wildcard || a.kind == Wildcard);
      if (!partner) continue;
      int dx = std::abs(a.i - b.i), dy = std::abs(a.j - b.j);
      // Lines wrap, so the shorter way round counts: on 16 columns, columns 1 and 14 are 3 apart,
      // not 13.
      dx = std::min(dx, board.columns - dx);
      dy = std::min(dy, board.rows - dy);
      best = std::min(best, dx + dy);
    }
    // Touching partners cost 0. A tile without a partner costs 20, more than the farthest pair can
    // (13).
    total += best == 99 ? 20 : best - 1;
  }
  return total;
}

struct Node {
  PlaySnapshotPtr snapshot;
  std::vector<LevelMove> moves;
  double value;
};

// Tried in turn until one finds an all-clear.
const SearchWeights kClearWeights[] = {
    {0.2, 40.0, 1000.0, 400.0, 600.0},
    {0.2, 40.0, 1000.0, 1000.0, 600.0},
    {0.2, 40.0, 1000.0, 400.0, 0.0},
};
}  // namespace

// One tile fewer is worth 100 points of score. The zero spread weight also spares Search the call
// of Spread, which compares every pair of tiles.
const SearchWeights kTargetWeights = {1.0, 40.0, 100.0, 0.0, 0.0};

int SearchTargetDepth(bool small) { return small ? 120 : 80; }

// Each depth plays every move from every board of the beam: at width 24 that is up to 24 * 42 =
// 1008 moves on the large board and 24 * 56 = 1344 on the small one. The first solution met is
// returned at once.
SearchResult Search(bool small, bool allClear, int width, int maxDepth, const SearchWeights& w,
                    int64_t maxPlayed) {
  SearchResult result;
  const std::vector<LevelMove> all = LevelAllMoves(small);
  std::vector<Node> beam;
  beam.push_back(Node{PlaySave(), {}, 0.0});
  for (int depth = 0; depth < maxDepth && !beam.empty(); ++depth) {
    std::vector<Node> children;
    std::unordered_set<uint64_t> seen;
    for (const Node& node : beam) {
      ++result.expansions;
      for (const LevelMove& move : all) {
        if (maxPlayed > 0 && result.played >= maxPlayed) return result;
        // The level player holds a single game, so each move has to start from the node's own
        // snapshot.
        PlayRestore(*node.snapshot);
        PlayMove(move);
        ++result.played;
        const PlayStatus& status = PlayGetStatus();
        if (status.ended) {
          if (status.completed && (!allClear || status.allClear)) {
            result.found = true;
            result.moves = node.moves;
            result.moves.push_back(move);
            result.score = status.score;
            return result;
          }
          continue;
        }
        // The set lasts for one depth. Of equal boards the first one played stays, whatever the
        // later one scored.
        if (!seen.insert(BoardHash()).second) continue;
        Counts c = CountTiles();
        // For an all-clear, two tiles of a kind and no wildcard make a dead board (2 < 3), while
        // one wildcard keeps it alive. Each kind is tested as if it had all the wildcards to
        // itself.
        bool dead = false;
        int tiles = c.arrows + c.wildcards;
        for (int n : c.kind) {
          tiles += n;
          // A kind that can no longer make a group can never leave the board.
          if (allClear && n > 0 && n + c.wildcards < 3) dead = true;
        }
        if (dead) continue;
        double value = w.score * status.score + w.closeness * Closeness() - w.tile * tiles +
                       w.wildcard * c.wildcards;
        if (w.spread != 0.0) value -= w.spread * Spread();
        // Once the target is reached only ending the level counts.
        if (!allClear && status.score >= status.target) value += 1e6 - 200.0 * tiles;
        children.push_back(Node{nullptr, node.moves, value});
        children.back().moves.push_back(move);
        // Must come before the next PlayRestore, while the game still holds this child's position.
        children.back().snapshot = PlaySave();
      }
    }
    // The stable sort keeps equal values in the order they were played, so a search repeats
    // exactly.
    std::stable_sort(children.begin(), children.end(),
                     [](const Node& a, const Node& b) { return a.value > b.value; });
    if (static_cast<int>(children.size()) > width) children.resize(width);
    beam = std::move(children);
  }
  return result;
}

// Every Search leaves the game changed, so each weight set starts from the saved position again.
// The counts returned are those of the last set tried, not a sum.
SearchResult SearchAllClear(bool small, int width) {
  PlaySnapshotPtr start = PlaySave();
  SearchResult result;
  for (const SearchWeights& w : kClearWeights) {
    PlayRestore(*start);
    result = Search(small, true, width, small ? 160 : 110, w);
    if (result.found) break;
  }
  return result;
}

