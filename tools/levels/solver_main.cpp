// level_solver: finds a solution for each prepared level by playing the real rules, and stores it
// beside the level's source; with --design it first makes the level's board from the level's
// design parameters (rising with the level number) and keeps the first board it can solve.
//
//   level_solver [--design [--want-clear] [--aim SHARE] [--meter-jobs N] [--first-try N] |
//                --clear | --check |
//                --target-only]
//                [--width N] [--clear-width N] <sources> <scratch> [NN_B ...]
//
// <scratch> receives the level files the solver plays. Without an option every level source is
// solved again (target and all-clear solutions); --design makes the boards first and stores only
// target solutions; --clear keeps each stored target solution and searches an all-clear one;
// --check replays every stored solution at frame times of 15 and 16 ms; --target-only solves the
// named levels without searching an all-clear solution. --first-try N starts the designs at
// their N-th board (another board when the first solvable one does not fit the curve). --design --aim SHARE makes
// banded boards more or less shuffled, measures each with the difficulty meter, and solves the
// ones whose share of simulated players reaching the target lies nearest SHARE first.
//
// The search is a beam search over boards at rest: every line turned either way, played to rest
// through the rules engine, the children ranked by score plus how close like tiles lie.
// The target solution ends the level with the target reached; the all-clear solution ends it with
// only static blocks left. Prints the time spent on each level.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/level_file.h"
#include "game/rules.h"
#include "level_meter.h"
#include "level_play.h"
#include "level_search.h"
#include "level_text.h"

namespace {
const char* const kNames[2][kLevelsPerBoard] = {
    {"Warm Up", "First Steps", "Easy Does It", "Grumble", "Mood Swing", "Sunny Side", "Pout",
     "Little Sulk", "Side Glance", "Cheer Up", "Puzzled Look", "Good Morning", "Slow Burn",
     "Green Eyes", "Head Scratcher", "Stone Garden", "Tipping Point", "Rainy Day", "Short Fuse",
     "Cross Roads", "Turnabout", "Brick Wall", "Second Thoughts", "Boiling Over", "Storm Front",
     "Steep Fall", "Walled In", "Upside Down", "Deep Sulk", "Grudge Match", "Full Circle",
     "Last Straw", "Cold Shoulder", "Meltdown", "Fortress", "Grand Finale"},
    {"Tiny Steps", "Pebbles", "Small Talk", "Nudge", "Little Frown", "Bright Spark", "Chatter",
     "Bubbles", "Fidget", "Giggles", "Mumble", "Sparkle", "Crowded Room", "Busy Street",
     "Maze of Moods", "Patchwork", "Domino", "Tangle", "Crossfire", "Undertow", "Quarry",
     "Landslide", "Whirlpool", "Gridlock", "Labyrinth", "Avalanche", "Iron Gate", "Vortex",
     "Earthquake", "Thunderhead", "Pressure Cooker", "Mosaic", "Tempest", "Citadel", "Eclipse",
     "Final Verdict"}};

struct Design {
  int kinds;      // ordinary kinds used
  int statics;
  int arrows;
  int wildcards;
  int empties;    // cells left empty at the top of the board
  bool banded;    // diagonal bands of one kind instead of a shuffle
  int maxPerKind; // at most this many tiles of a kind (0: no limit)
  double noise = 0.0;  // share of the band cells swapped with others (banded boards)
};

// The design parameters of level n: more static blocks and arrows, fewer wildcards as n rises.
Design DesignOf(int level, bool small, int attempt) {
  const int cells = LevelBoardColumns(small) * LevelBoardRows(small);
  const double t = level / 35.0;
  Design d;
  d.kinds = level < 4 ? 4 : (level < 12 ? 5 : (level < 24 ? 6 : 7));
  d.statics = static_cast<int>(t * cells * 0.12);
  d.arrows = level < 8 ? 0 : 1 + static_cast<int>(t * cells * 0.05);
  d.wildcards = std::max(1, static_cast<int>((1.0 - t) * cells * 0.08));
  // A board that could not be solved is followed by one with a little more help.
  d.wildcards += attempt / 2;
  d.arrows += level < 8 ? 0 : attempt / 3;
  d.empties = 0;
  d.banded = level >= 12;
  // The last levels ask for nearly the whole estimate: few tiles per kind, more walls.
  d.maxPerKind = 0;
  if (!small && level >= 30) d.maxPerKind = 9 - 3 * (attempt % 2);
  if (small && level >= 24) {
    // The big board's last levels: fewer tiles per kind, and some rows left open at the top.
    static const int kCaps[3] = {15, 12, 9};
    d.maxPerKind = kCaps[attempt % 3];
    static const int kEmpties[3] = {0, 48, 80};
    d.empties = kEmpties[(attempt / 3) % 3];
  }
  return d;
}

// Cells that belong to a run of three (like tiles, wildcards joining any kind but static blocks).
int RunCells(const std::vector<std::string>& rows, std::vector<int>* cells) {
  auto like = [](char a, char b, char c) {
    char k[3] = {a, b, c};
    char kind = 0;
    for (char x : k) {
      if (x == '.' || x == 'S') return false;
      if (x == 'W') continue;
      if (kind == 0) kind = x;
      if (x != kind) return false;
    }
    return true;
  };
  int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  int count = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i + 2 < w; ++i)
      if (like(rows[j][i], rows[j][i + 1], rows[j][i + 2])) {
        ++count;
        if (cells) cells->push_back(j * w + i + static_cast<int>(cells->size() % 3));
      }
  for (int i = 0; i < w; ++i)
    for (int j = 0; j + 2 < h; ++j)
      if (like(rows[j][i], rows[j + 1][i], rows[j + 2][i])) {
        ++count;
        if (cells) cells->push_back((j + static_cast<int>(cells->size() % 3)) * w + i);
      }
  return count;
}

bool HasRun(const std::vector<std::string>& rows) { return RunCells(rows, nullptr) > 0; }

// A full board of the design's tiles, shuffled until no line holds a run.
LevelSource MakeBoard(const Design& d, bool small, std::mt19937& random) {
  const int w = LevelBoardColumns(small), h = LevelBoardRows(small);
  const int cells = w * h;
  std::string tiles;
  tiles.append(d.statics, 'S');
  const char arrows[] = "v<^>";
  for (int a = 0; a < d.arrows; ++a) tiles += arrows[random() % 4];
  tiles.append(d.wildcards, 'W');
  int rest = cells - static_cast<int>(tiles.size()) - d.empties;
  // Every kind a multiple of three, so that a full clear is possible; leftovers become wildcards.
  int per = (rest / d.kinds) / 3 * 3;
  if (d.maxPerKind > 0 && per >= d.maxPerKind) {
    // Few tiles of each kind keep the target within reach of a few big clears; the rest of the
    // board is walls and arrows.
    per = d.maxPerKind;
    rest -= per * d.kinds;
    for (int k = 0; k < d.kinds; ++k) tiles.append(per, static_cast<char>('a' + k));
    for (int n = 0; n < rest; ++n) tiles += (n % 6 == 5) ? arrows[random() % 4] : 'S';
    rest = 0;
  }
  for (int k = 0; k < d.kinds && rest > 0; ++k) tiles.append(per, static_cast<char>('a' + k));
  rest -= rest > 0 ? per * d.kinds : 0;
  for (; rest >= 3; rest -= 3) tiles.append(3, static_cast<char>('a' + random() % d.kinds));
  tiles.append(rest, 'W');
  std::vector<std::string> rows;
  for (int attempt = 0;; ++attempt) {
    std::shuffle(tiles.begin(), tiles.end(), random);
    std::string board(d.empties, '.');
    board += tiles;
    rows.assign(h, std::string());
    for (int j = 0; j < h; ++j) rows[j] = board.substr(j * w, w);
    if (d.banded) {
      // Diagonal bands two cells wide, one kind each: every band is one connected group without
      // a run, so a single well-placed move can set off most of the board at once. The special
      // tiles of the design are scattered over it.
      std::vector<int> order(d.kinds);
      for (int k = 0; k < d.kinds; ++k) order[k] = k;
      std::shuffle(order.begin(), order.end(), random);
      bool flip = random() % 2;
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          int diagonal = flip ? i + (h - 1 - j) : i + j;
          rows[j][i] = static_cast<char>('a' + order[(diagonal / 2) % d.kinds]);
        }
      for (int at = 0; at < d.empties; ++at) rows[at / w][at % w] = '.';
      for (char c : tiles) {
        if (c < 'a' || c > 'g') {
          int at;
          do {
            at = static_cast<int>(random() % cells);
          } while (rows[at / w][at % w] < 'a' || rows[at / w][at % w] > 'g');
          rows[at / w][at % w] = c;
        }
      }
      // Band cells swapped with others: the more, the less one move sets off at once.
      auto ordinary = [&](int at) { return rows[at / w][at % w] >= 'a' && rows[at / w][at % w] <= 'g'; };
      for (int swaps = static_cast<int>(d.noise * cells / 2); swaps > 0; --swaps) {
        int a = static_cast<int>(random() % cells), b = static_cast<int>(random() % cells);
        if (ordinary(a) && ordinary(b)) std::swap(rows[a / w][a % w], rows[b / w][b % w]);
      }
    }
    // Repair runs: swap a cell of a run with a random cell when that leaves fewer runs.
    for (int step = 0; step < 20000; ++step) {
      std::vector<int> inRuns;
      int runs = RunCells(rows, &inRuns);
      if (runs == 0) break;
      int a = inRuns[random() % inRuns.size()], b = static_cast<int>(random() % cells);
      if (a < d.empties || b < d.empties) continue;
      std::swap(rows[a / w][a % w], rows[b / w][b % w]);
      int after = RunCells(rows, nullptr);
      if (after > runs || (after == runs && random() % 4 != 0)) {
        std::swap(rows[a / w][a % w], rows[b / w][b % w]);
      }
    }
    if (!HasRun(rows)) break;
  }
  LevelSource source;
  source.rows = rows;
  return source;
}

bool Begin(const std::string& scratch, int level, bool small) {
  if (!PlayBegin(scratch.c_str(), level, small)) {
    std::fprintf(stderr, "level %s: no level file in %s\n", LevelStem(level, small).c_str(),
                 scratch.c_str());
    return false;
  }
  return true;
}

bool WriteDat(const std::string& scratch, const LevelSource& source, int level, bool small) {
  BoardCell cells[kBoardCells];
  LevelSourceToCells(source, cells);
  std::string path = scratch + "/" + LevelFileName(level, small);
  return LevelFileWrite(path.c_str(), cells);
}

struct Candidate {
  double share;
  Design design;
  LevelSource source;
};

// Banded boards of the level's design with their bands shuffled more or less, each measured by
// the difficulty meter; the shuffle is bisected towards the aimed share of simulated players who
// reach the target. The boards are returned nearest the aim first.
std::vector<Candidate> AimedBoards(const std::string& scratch, int level, bool small, double aim,
                                   int meterJobs) {
  MeterOptions options;
  options.players = 300;
  options.jobs = meterJobs;
  options.searchEffort = false;
  std::vector<Candidate> candidates;
  double low = 0.0, high = 1.0, noise = 0.3;
  int near = 0;
  for (int probe = 0; probe < 12; ++probe) {
    std::mt19937 random(static_cast<uint32_t>(50000 + 1000 * level + 100 * small + probe));
    Design d = DesignOf(level, small, 0);
    d.banded = true;
    d.noise = noise;
    Candidate c{0.0, d, MakeBoard(d, small, random)};
    c.source.name = kNames[small][level];
    if (!WriteDat(scratch, c.source, level, small) || !Begin(scratch, level, small)) break;
    std::string error;
    MeterResult measured;
    if (PlayGetStatus().score == 0 &&
        MeterLevel(scratch.c_str(), level, small, options, measured, error)) {
      c.share = measured.Share();
      candidates.push_back(c);
      std::printf("%s  probe %d: noise %.3f share %.3f\n", LevelStem(level, small).c_str(), probe,
                  noise, c.share);
      std::fflush(stdout);
      // A few boards near the aim, as the first of them may have no solution.
      near += std::fabs(c.share - aim) < 0.025 ? 1 : 0;
      if (near >= 3) break;
      if (c.share > aim) low = noise;
      else high = noise;
    }
    noise = (low + high) / 2.0;
  }
  std::stable_sort(candidates.begin(), candidates.end(), [aim](const Candidate& a, const Candidate& b) {
    return std::fabs(a.share - aim) < std::fabs(b.share - aim);
  });
  // Only boards near the aim are worth solving.
  while (candidates.size() > 1 && std::fabs(candidates.back().share - aim) > 0.08) candidates.pop_back();
  return candidates;
}

std::string SourceComment(int level, bool small, const LevelSource& source) {
  static const char* const kGroups[3] = {"easy", "normal", "hard"};
  int kinds[kOrdinaryKindCount] = {}, statics = 0, arrows = 0, wildcards = 0, empty = 0;
  for (const std::string& row : source.rows)
    for (char c : row) {
      int32_t k = LevelKindOfChar(c);
      if (k >= 0 && k < kOrdinaryKindCount) ++kinds[k];
      statics += k == StaticBlock;
      arrows += k >= GravityDown && k <= GravityRight;
      wildcards += k == Wildcard;
      empty += k == Empty;
    }
  int used = 0;
  for (int n : kinds) used += n > 0;
  char text[256];
  std::snprintf(text, sizeof text,
                "Level %d of the %s board (%s group): %d kinds, %d static blocks, %d arrows, "
                "%d wildcards, %d empty cells.",
                level + 1, small ? "small" : "normal", kGroups[level / 12], used, statics, arrows,
                wildcards, empty);
  return text;
}
}  // namespace

int main(int argc, char** argv) {
  bool design = false, clearOnly = false, wantClear = false, check = false, targetOnly = false;
  int width = 24, clearWidth = 100, meterJobs = 2, firstTry = 0;
  double aim = -1.0;
  std::vector<std::string> args;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    if (arg == "--design") {
      design = true;
    } else if (arg == "--clear") {
      clearOnly = true;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--target-only") {
      targetOnly = true;
    } else if (arg == "--want-clear") {
      wantClear = true;
    } else if (arg == "--width" && a + 1 < argc) {
      width = std::atoi(argv[++a]);
    } else if (arg == "--aim" && a + 1 < argc) {
      aim = std::atof(argv[++a]);
    } else if (arg == "--first-try" && a + 1 < argc) {
      firstTry = std::max(0, std::atoi(argv[++a]));
    } else if (arg == "--meter-jobs" && a + 1 < argc) {
      meterJobs = std::atoi(argv[++a]);
    } else if (arg == "--clear-width" && a + 1 < argc) {
      clearWidth = std::atoi(argv[++a]);
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() < 2) {
    std::fprintf(stderr,
                 "usage: level_solver [--design [--want-clear] [--aim SHARE] [--first-try N] | --clear | "
                 "--check | "
                 "--target-only] "
                 "[--width N] [--clear-width N] "
                 "<sources> <scratch> [NN_B ...]\n");
    return 2;
  }
  const std::string sources = args[0], scratch = args[1];
  std::filesystem::create_directories(scratch + "/resources");
  std::vector<std::pair<int, bool>> levels;
  if (!LevelListParse(args, 2, &levels)) return 2;
  int failures = 0;
  if (check) {
    // Every stored solution replayed at the game's frame times.
    for (const auto& [level, small] : levels) {
      const std::string stem = LevelStem(level, small);
      LevelSource source;
      LevelSolution solution;
      std::string error;
      if (!LevelSourceRead(sources + "/" + stem + ".level", small, source, error) ||
          !LevelSolutionRead(sources + "/" + stem + ".moves", small, solution, error)) {
        std::printf("%s  %s\n", stem.c_str(), error.c_str());
        ++failures;
        continue;
      }
      if (!WriteDat(scratch, source, level, small)) return 1;
      std::string verdict, scores;
      for (uint32_t frameMs : {15u, 16u}) {
        for (int clear = 0; clear < (solution.hasAllClear ? 2 : 1); ++clear) {
          PlayBegin(scratch.c_str(), level, small, frameMs);
          for (const LevelMove& move : clear ? solution.allClear : solution.target) PlayMove(move);
          const PlayStatus& status = PlayGetStatus();
          bool ok = status.completed && (!clear || status.allClear);
          if (!ok) {
            verdict += " " + std::string(clear ? "allclear" : "target") + "@" +
                       std::to_string(frameMs) + " fails";
          }
          if (frameMs == 15u) {
            scores += std::string(clear ? "  allclear " : "target ") + std::to_string(status.target) +
                      " score " + std::to_string(status.score);
          }
        }
      }
      std::printf("%s %s  %s\n", stem.c_str(), verdict.empty() ? "ok" : verdict.c_str(),
                  scores.c_str());
      failures += verdict.empty() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
  }
  for (const auto& [level, small] : levels) {
    const std::string stem = LevelStem(level, small);
    auto start = std::chrono::steady_clock::now();
    LevelSource source;
    std::string error;
    SearchResult target, clear;
    Design d{};
    bool solved = false, haveFallback = false;
    LevelSource fallbackSource;
    Design fallbackDesign{};
    SearchResult fallbackTarget;
    int tries = design ? (wantClear ? 12 : 36) : 1;
    std::vector<Candidate> aimed;
    if (design && aim >= 0.0) {
      aimed = AimedBoards(scratch, level, small, aim, meterJobs);
      if (aimed.empty()) {
        std::printf("%s  no board for the aim\n", stem.c_str());
        ++failures;
        continue;
      }
      tries = static_cast<int>(aimed.size());
    }
    const int first = design && aimed.empty() ? firstTry : 0;
    for (int attempt = first; attempt < first + tries && !solved; ++attempt) {
      if (!aimed.empty()) {
        d = aimed[attempt].design;
        source = aimed[attempt].source;
        std::printf("%s  trying a board of share %.3f (noise %.2f)\n", stem.c_str(),
                    aimed[attempt].share, d.noise);
        std::fflush(stdout);
      } else if (design) {
        std::mt19937 random(static_cast<uint32_t>(1000 * level + 100 * small + attempt + 1));
        d = DesignOf(level, small, attempt);
        source = MakeBoard(d, small, random);
        source.name = kNames[small][level];
      } else if (!LevelSourceRead(sources + "/" + stem + ".level", small, source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      if (!WriteDat(scratch, source, level, small) || !Begin(scratch, level, small)) return 1;
      if (clearOnly) {
        // Only the all-clear solution is searched; the stored target solution is kept.
        LevelSolution stored;
        if (!LevelSolutionRead(sources + "/" + stem + ".moves", small, stored, error)) {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 1;
        }
        target.found = true;
        target.moves = stored.target;
        solved = true;
        if (stored.hasAllClear) {
          clear.found = true;
          clear.moves = stored.allClear;
          break;
        }
        clear = SearchAllClear(small, clearWidth);
        break;
      }
      if (PlayGetStatus().score != 0) continue;  // the board must not clear at the start
      PlaySnapshotPtr start = PlaySave();
      target = Search(small, false, width, SearchTargetDepth(small), kTargetWeights);
      if (!target.found) continue;
      // A design run makes solvable boards; the all-clear search follows with --clear, unless
      // --want-clear asks for a board with both solutions (the first solvable one otherwise).
      if ((!design && !targetOnly) || wantClear) {
        PlayRestore(*start);
        clear = SearchAllClear(small, clearWidth);
      }
      if (design && wantClear && !clear.found && attempt + 1 < first + tries) {
        if (!haveFallback) {
          haveFallback = true;
          fallbackSource = source;
          fallbackDesign = d;
          fallbackTarget = target;
        }
        continue;
      }
      solved = true;
    }
    if (!solved && haveFallback) {
      solved = true;
      source = fallbackSource;
      d = fallbackDesign;
      target = fallbackTarget;
      clear = SearchResult{};
      WriteDat(scratch, source, level, small);
      Begin(scratch, level, small);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (clearOnly) {
      Begin(scratch, level, small);
      for (const LevelMove& move : target.moves) PlayMove(move);
      target.score = PlayGetStatus().score;
    }
    int32_t targetScore = PlayGetStatus().target;
    if (!solved) {
      std::printf("%s  no solution (%.1f s)\n", stem.c_str(), seconds);
      ++failures;
      continue;
    }
    if (design &&
        !LevelSourceWrite(sources + "/" + stem + ".level", source, SourceComment(level, small, source))) {
      std::fprintf(stderr, "%s: cannot write the source\n", stem.c_str());
      return 1;
    }
    LevelSolution solution;
    solution.target = target.moves;
    solution.hasAllClear = clear.found;
    solution.allClear = clear.moves;
    char comment[512];
    std::snprintf(comment, sizeof comment,
                  "Solution of level %s, found by tools/levels/level_solver (beam width %d).\n"
                  "target %d: %zu moves reach %d%s%s", stem.c_str(), width, targetScore,
                  target.moves.size(), target.score,
                  clear.found ? "; all clear: " : "; no all-clear solution found",
                  clear.found ? (std::to_string(clear.moves.size()) + " moves, " +
                                 std::to_string(clear.score) + " before doubling").c_str()
                              : "");
    if (!LevelSolutionWrite(sources + "/" + stem + ".moves", solution, comment)) {
      std::fprintf(stderr, "%s: cannot write the solution\n", stem.c_str());
      return 1;
    }
    std::printf("%s  target %6d  score %6d in %2zu moves  all clear %s  %.1f s\n", stem.c_str(),
                targetScore, target.score, target.moves.size(),
                clear.found ? std::to_string(clear.moves.size()).c_str() : "-", seconds);
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
