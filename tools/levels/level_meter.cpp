// The difficulty meter; see level_meter.h.
// Depends on: game/ (board, match, moves), the level player and the level search.
#include "level_meter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, pipe

#include "game/board.h"
#include "game/match.h"
#include "game/rules.h"
#include "game/rules_engine.h"
#include "level_play.h"
#include "level_search.h"
#include "level_text.h"

const char* const kMeterTierNames[kMeterTiers] = {"random", "hasty", "greedy", "planner"};

namespace {
// What one simulated player did; written by the workers through a pipe as it stands.
struct PlayerOutcome {
  int32_t player;
  int32_t won;
  int32_t firstMove;  // index into the move list, -1 when no move was made
  int32_t moves;      // moves played until the target was reached, or in all
  int32_t score;      // the score when the player stopped
};

// What a move leads to, for the players who weigh moves by playing them: the points it scores,
// and whether it ends the level (completed or not).
struct Tried {
  int32_t gain;
  bool ended;
};

Tried TryMove(const PlaySnapshot& from, const LevelMove& move) {
  PlayRestore(from);
  const int32_t before = PlayGetStatus().score;
  PlayMove(move);
  const PlayStatus& status = PlayGetStatus();
  return Tried{status.score - before, status.ended};
}

// The worth of a tried move: reaching the target (or winning the level) is worth most, a level
// lost least, otherwise the points.
constexpr double kReached = 1e12;
double Worth(const Tried& tried, int32_t scoreBefore, int32_t target) {
  const bool reached = scoreBefore + tried.gain >= target;
  if (tried.ended && !reached) return -kReached + tried.gain;
  return reached ? kReached + tried.gain : tried.gain;
}

// The best of the moves by worth, ties broken by the player's generator.
size_t PickBest(const std::vector<double>& worth, std::mt19937& random) {
  double best = worth[0];
  for (double w : worth) best = std::max(best, w);
  std::vector<size_t> ties;
  for (size_t m = 0; m < worth.size(); ++m)
    if (worth[m] == best) ties.push_back(m);
  return ties[random() % ties.size()];
}

// The random player's move: every move either way at random, a move that clears at once
// weighted up.
size_t RandomMove(const std::vector<LevelMove>& all, const MeterOptions& options,
                  std::mt19937& random, std::vector<int>& weights) {
  uint32_t total = 0;
  for (size_t m = 0; m < all.size(); ++m) {
    weights[m] = RulesMoveWouldMatch(PlayMoveOf(all[m])) ? options.scoringWeight : 1;
    total += static_cast<uint32_t>(weights[m]);
  }
  uint32_t pick = random() % total;
  size_t chosen = 0;
  while (pick >= static_cast<uint32_t>(weights[chosen])) pick -= weights[chosen++];
  return chosen;
}

// The greedy player's move: the one that scores most at once. The planner's: the one that
// scores most with the best move after it (a move that ends the level is worth its end).
size_t WeighedMove(const std::vector<LevelMove>& all, int tier, int32_t target,
                   std::mt19937& random) {
  PlaySnapshotPtr here = PlaySave();
  const int32_t before = PlayGetStatus().score;
  std::vector<double> worth(all.size());
  for (size_t m = 0; m < all.size(); ++m) {
    const Tried first = TryMove(*here, all[m]);
    worth[m] = Worth(first, before, target);
    if (tier < METER_PLANNER || first.ended || worth[m] >= kReached) continue;
    // Two moves: the target reached with the second is worth less than with the first, more
    // than any points.
    PlaySnapshotPtr next = PlaySave();
    double bestNext = 0.0;
    for (const LevelMove& second : all) {
      const double w = Worth(TryMove(*next, second), before + first.gain, target);
      bestNext = std::max(bestNext, w >= kReached ? w / 2.0 : w);
    }
    worth[m] += bestNext;
  }
  PlayRestore(*here);
  return PickBest(worth, random);
}

// A player stops at the target, or with everyLevel plays on until its budget is spent or the level
// ends (the target of the game is then out of reach, see MeterLevel; the level's own target is
// target).
PlayerOutcome PlayOne(const PlaySnapshot& start, const std::vector<LevelMove>& all,
                      const MeterOptions& options, int32_t target, int player) {
  // NOTE: the raw generator output is taken modulo the total weight (no library distribution),
  // so the players are the same on every standard library.
  // The tiers' salts keep the older tiers' players as they were before the hasty tier came in.
  static const uint32_t kSalt[kMeterTiers] = {0, 3, 1, 2};
  std::mt19937 random(options.seed * 7919u + static_cast<uint32_t>(player) +
                      kSalt[options.tier] * 1000003u);
  PlayRestore(start);
  PlayerOutcome outcome{player, PlayGetStatus().score >= target ? 1 : 0, -1, 0, 0};
  std::vector<int> weights(all.size());
  // Players who weigh their moves against the target the game has (out of reach when they play
  // on) aim at the level's own target until they reach it.
  for (int step = 0; step < options.budget; ++step) {
    const PlayStatus& status = PlayGetStatus();
    if (status.ended || (status.score >= target && !options.everyLevel)) break;
    const int32_t aim = status.score >= target ? INT32_MAX : target;
    bool atRandom = options.tier == METER_RANDOM;
    if (options.tier == METER_HASTY)
      atRandom = static_cast<int>(random() % 100u) < options.noisePercent;
    const int weigh = options.tier == METER_HASTY ? METER_GREEDY : options.tier;
    size_t chosen = atRandom ? RandomMove(all, options, random, weights)
                             : WeighedMove(all, weigh, aim, random);
    if (outcome.firstMove < 0) outcome.firstMove = static_cast<int32_t>(chosen);
    PlayMove(all[chosen]);
    if (!outcome.won) ++outcome.moves;
    if (PlayGetStatus().score >= target) outcome.won = 1;
  }
  outcome.score = PlayGetStatus().score;
  return outcome;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The players of a level, shared out over worker processes (the game's state is process-wide):
// worker w plays the players p with p % jobs == w from the same start. Started first, gathered
// later, so that this process can search meanwhile.
struct PlayerWorkers {
  int jobs = 1;
  std::vector<int> reads;
  std::vector<pid_t> pids;
};

PlayerWorkers StartPlayers(const PlaySnapshot& start, const std::vector<LevelMove>& all,
                           const MeterOptions& options, int32_t target, int jobs) {
  PlayerWorkers workers;
  workers.jobs = jobs;
  if (jobs <= 1) return workers;
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      for (int r : workers.reads) close(r);
      for (int p = w; p < options.players; p += jobs) {
        PlayerOutcome outcome = PlayOne(start, all, options, target, p);
        if (!WriteAll(fds[1], &outcome, sizeof outcome)) _exit(1);
      }
      close(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    workers.reads.push_back(fds[0]);
    workers.pids.push_back(pid);
  }
  return workers;
}

std::vector<PlayerOutcome> GatherPlayers(PlayerWorkers& workers, const PlaySnapshot& start,
                                         const std::vector<LevelMove>& all,
                                         const MeterOptions& options, int32_t target) {
  std::vector<PlayerOutcome> outcomes;
  for (int fd : workers.reads) {
    PlayerOutcome outcome;
    size_t have = 0;
    for (;;) {
      ssize_t n = read(fd, reinterpret_cast<char*>(&outcome) + have, sizeof outcome - have);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      have += static_cast<size_t>(n);
      if (have == sizeof outcome) {
        outcomes.push_back(outcome);
        have = 0;
      }
    }
    close(fd);
  }
  for (pid_t pid : workers.pids) waitpid(pid, nullptr, 0);
  // Players no worker reported (one alone, or a worker that could not start or died) are played
  // here.
  std::vector<bool> done(options.players, false);
  for (const PlayerOutcome& o : outcomes)
    if (o.player >= 0 && o.player < options.players) done[o.player] = true;
  for (int p = 0; p < options.players; ++p)
    if (!done[p]) outcomes.push_back(PlayOne(start, all, options, target, p));
  std::sort(outcomes.begin(), outcomes.end(),
            [](const PlayerOutcome& a, const PlayerOutcome& b) { return a.player < b.player; });
  return outcomes;
}

// The solver's effort from the level start: its width-limited search for the target.
void MeasureSearch(bool small, const PlaySnapshot& start, const MeterOptions& options,
                   MeterResult* result) {
  PlayRestore(start);
  SearchResult search = Search(small, false, options.searchWidth, SearchTargetDepth(small),
                               kTargetWeights, options.searchBudget);
  result->searchFound = search.found;
  result->searchMoves = static_cast<int>(search.moves.size());
  result->searchPlayed = search.played;
}
}  // namespace

bool MeterLevel(const char* gameFolder, int level, bool small, const MeterOptions& options,
                MeterResult& result, std::string& error) {
  result = MeterResult{};
  result.level = level;
  result.small = small;
  if (!PlayBegin(gameFolder, level, small)) {
    error = "level " + LevelStem(level, small) + ": no level file in " + gameFolder;
    return false;
  }
  const int32_t target = PlayGetStatus().target;
  result.estimate = TargetEstimate();
  PlaySnapshotPtr search = PlaySave();
  // Players who play on past the target: the game's target is put out of their reach, so that
  // the level does not end completed on the way.
  if (options.everyLevel) GameGet().target = INT32_MAX;
  PlaySnapshotPtr start = PlaySave();
  const std::vector<LevelMove> all = LevelAllMoves(small);
  // With workers, this process searches while they play (the search counts as one of the jobs).
  const int jobs = std::max(1, std::min(options.jobs, 16));
  const bool searchHere = options.searchEffort && jobs > 1;
  PlayerWorkers workers =
      StartPlayers(*start, all, options, target, searchHere ? jobs - 1 : jobs);
  if (searchHere) MeasureSearch(small, *search, options, &result);
  std::vector<PlayerOutcome> outcomes = GatherPlayers(workers, *start, all, options, target);
  std::set<int> firstMoves;
  int64_t winMoves = 0;
  for (const PlayerOutcome& o : outcomes) {
    ++result.players;
    if (!o.won) continue;
    ++result.wins;
    winMoves += o.moves;
    if (o.firstMove >= 0) firstMoves.insert(o.firstMove);
  }
  result.winningFirstMoves = static_cast<int>(firstMoves.size());
  result.winMoves = result.wins > 0 ? static_cast<double>(winMoves) / result.wins : 0.0;
  if (options.everyLevel && result.players > 0) {
    for (int n = 0; n < kLevelsPerBoard; ++n) {
      const int32_t at = TargetFromEstimate(result.estimate, n);
      int reached = 0;
      for (const PlayerOutcome& o : outcomes) reached += o.score >= at ? 1 : 0;
      result.shareAt[n] = static_cast<double>(reached) / result.players;
    }
  }
  if (options.searchEffort && !searchHere) MeasureSearch(small, *search, options, &result);
  return true;
}

MeterCurve::MeterCurve() {
  for (auto& tier : share)
    for (auto& board : tier)
      for (double& value : board) value = -1.0;
}

std::string MeterCurveText(const MeterCurve& curve, const std::string& comment) {
  std::string text;
  std::istringstream lines(comment);
  for (std::string line; std::getline(lines, line);) text += "# " + line + "\n";
  for (int b = 0; b < 2; ++b)
    for (int n = 0; n < kLevelsPerBoard; ++n) {
      bool any = false;
      std::string row = LevelStem(n, b == 1);
      for (int t = 0; t < kMeterTiers; ++t) {
        const double value = curve.share[t][b][n];
        char cell[16];
        std::snprintf(cell, sizeof cell, value >= 0.0 ? " %.3f" : " -", value);
        row += cell;
        any = any || value >= 0.0;
      }
      if (any) text += row + "\n";
    }
  return text;
}

bool MeterCurveRead(const std::string& path, MeterCurve& curve, std::string& error) {
  curve = MeterCurve();
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string stem;
    words >> stem;
    int number = 0, board = 0;
    char tail = 0;
    bool ok = std::sscanf(stem.c_str(), "%d_%d%c", &number, &board, &tail) == 2 && number >= 1 &&
              number <= 36 && board >= 0 && board <= 1;
    double values[kMeterTiers];
    int count = 0;
    for (std::string word; ok && words >> word;) {
      double value = -1.0;
      char* end = nullptr;
      if (word != "-") {
        value = std::strtod(word.c_str(), &end);
        ok = end != nullptr && *end == '\0' && value >= 0.0 && value <= 1.0;
      }
      if (count == kMeterTiers) ok = false;
      if (ok) values[count++] = value;
    }
    if (!ok || count == 0) {
      error = path + ":" + std::to_string(lineNumber) + ": not a row \"NN_B random hasty greedy planner\"";
      return false;
    }
    for (int t = 0; t < count; ++t) curve.share[t][board][number - 1] = values[t];
  }
  return true;
}

double MeterMedian(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::vector<std::string> MeterCurveCheck(const MeterCurve& curve, const MeterCurveRules& rules) {
  std::vector<std::string> broken;
  char text[200];
  const int strongest = kMeterTiers - 1, middle = kMeterMiddle;
  auto off = [](double margin) { return margin >= 1.0; };
  for (int b = 0; b < 2; ++b) {
    const double* random = curve.share[METER_RANDOM][b];
    const double* middles = curve.share[middle][b];
    double medians[3];
    for (int n = 0; n < kLevelsPerBoard; ++n) {
      const std::string stem = LevelStem(n, b == 1);
      bool complete = true;
      for (int t = 0; t < kMeterTiers; ++t) {
        if (curve.share[t][b][n] >= 0.0) continue;
        std::snprintf(text, sizeof text, "%s: no share of the %s players", stem.c_str(),
                      kMeterTierNames[t]);
        broken.push_back(text);
        complete = false;
      }
      if (!complete) continue;
      const double best = curve.share[strongest][b][n];
      if (best < rules.strongestShare - 1e-9) {
        std::snprintf(text, sizeof text, "%s: the %s players win %.3f, less than %.3f",
                      stem.c_str(), kMeterTierNames[strongest], best, rules.strongestShare);
        broken.push_back(text);
      }
      if (n < rules.gentleLevels && random[n] <= rules.gentleShare) {
        std::snprintf(text, sizeof text, "%s: the random players win %.3f, not above %.2f",
                      stem.c_str(), random[n], rules.gentleShare);
        broken.push_back(text);
      }
      if (n == 0 || middles[n - 1] < 0.0 || random[n - 1] < 0.0) continue;
      const bool middleKept = n < rules.middleLevels;
      if (middleKept && !off(rules.middleRise) && n % 12 != 0 && middles[n] > middles[n - 1] + rules.middleRise + 1e-9) {
        std::snprintf(text, sizeof text, "%s: the %s players' share %.3f rises from %.3f",
                      stem.c_str(), kMeterTierNames[middle], middles[n], middles[n - 1]);
        broken.push_back(text);
      }
      if (middleKept && !off(rules.largestFall) && middles[n] < middles[n - 1] - rules.largestFall - 1e-9) {
        std::snprintf(text, sizeof text, "%s: the %s players' share %.3f falls from %.3f",
                      stem.c_str(), kMeterTierNames[middle], middles[n], middles[n - 1]);
        broken.push_back(text);
      }
      if (!off(rules.riseMargin) && random[n] > random[n - 1] + rules.riseMargin + 1e-9) {
        std::snprintf(text, sizeof text, "%s: the random players' share %.3f rises from %.3f",
                      stem.c_str(), random[n], random[n - 1]);
        broken.push_back(text);
      }
    }
    for (int g = 0; g < 3; ++g) {
      std::vector<double> group;
      for (int n = 12 * g; n < 12 * g + 12; ++n)
        if (random[n] >= 0.0) group.push_back(random[n]);
      medians[g] = MeterMedian(group);
      if (!off(rules.groupDrop) && g > 0 && medians[g] > medians[g - 1] - rules.groupDrop + 1e-9) {
        std::snprintf(text, sizeof text,
                      "%s board: the random players' median %.3f of group %d is not clearly below "
                      "%.3f of group %d",
                      b ? "small" : "normal", medians[g], g + 1, medians[g - 1], g);
        broken.push_back(text);
      }
    }
  }
  return broken;
}
