// level_meter: measures how hard the prepared levels are (see level_meter.h) and prints one row
// per level and a summary per group of each board size.
//
//   level_meter [--tiers random,hasty,greedy,planner] [--players N] [--hasty N] [--noise PERCENT]
//               [--greedy N] [--planner N] [--budget N] [--seed N] [--weight N] [--jobs N] [--no-search]
//               [--table FILE] [--curve FILE] [--plot FILE.png] [--every-level FILE]
//               <sources> <scratch> [NN_B ...]
//   level_meter --from-curve FILE [--plot FILE.png]
//
// <sources> holds the level sources (NN_B.level); <scratch> receives the level files that are
// played. Every tier of the ladder plays each level (--tiers picks some): --players random
// players (2000), --hasty hasty ones (400, --noise of their moves at random: 50 %), --greedy
// greedy ones (200), --planner planners (24). --table writes the printed table to a file,
// --curve the curve file the level tests
// compare with (the rows of levels not measured are kept from the file), --plot a picture of the
// shares against the level number (cairo). --every-level lets the players play on past the target
// and writes, for each board measured, the share it would have at every level number 1 to 36 (the
// target rises with the number; the other rules do not depend on it): one row per board,
// "NN_B tier estimate share1 ... share36", which shows where a board fits when levels are
// reordered.
// --from-curve sums up a stored curve, lists the ordering rules it breaks and draws it, without
// playing.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "level_meter.h"
#include "level_text.h"
#include "platform/files.h"

namespace {
// Measures each chosen level in turn, or loads shares from a stored curve, and turns them into one
// list of MeterResult that the summary and the plot share. In a measuring run a level goes from
// source text to cells, then to a level file in the scratch folder, and MeterLevel plays that
// file, so the file must be written first. Rows are printed as they are ready and also gathered
// for the table file, while table, curve and picture are written after the last level, so an early
// failure leaves them untouched. The group names are indexed by level / 12, with levels counted
// from 0: level 23 gives 1, "normal".
const char* const kGroups[3] = {"easy", "normal", "hard"};

// The results of one level, a slot per tier (players 0 where the tier was not measured).
struct LevelResults {
  int level = 0;
  bool small = false;
  MeterResult tier[kMeterTiers];
};

std::string HeaderText() {
  std::string text = "level group ";
  for (const char* name : kMeterTierNames) {
    char cell[40];
    std::snprintf(cell, sizeof cell, " %7s  wins/players", name);
    text += cell;
  }
  return text + "  first  win-mv  solver  played\n";
}

std::string RowText(const LevelResults& l) {
  std::string text;
  char cell[96];
  std::snprintf(cell, sizeof cell, "%-5s %-6s", LevelStem(l.level, l.small).c_str(),
                kGroups[l.level / 12]);
  text += cell;
  for (const MeterResult& r : l.tier) {
    if (r.players == 0) {
      std::snprintf(cell, sizeof cell, " %7s  %12s", "-", "");
    } else {
      std::snprintf(cell, sizeof cell, " %6.1f%%  %5d/%-6d", 100.0 * r.Share(), r.wins, r.players);
    }
    text += cell;
  }
  // The random players' winning first moves and moves, and the solver's effort.
  const MeterResult& r = l.tier[METER_RANDOM];
  std::snprintf(cell, sizeof cell, "  %5d  %6.1f  %6s %7lld\n", r.winningFirstMoves, r.winMoves,
                r.searchPlayed == 0 ? "-"
                : r.searchFound     ? (std::to_string(r.searchMoves) + "mv").c_str()
                                    : "none",
                static_cast<long long>(r.searchPlayed));
  return text + cell;
}

std::string SummaryText(const MeterCurve& curve) {
  std::string text;
  for (int t = 0; t < kMeterTiers; ++t)
    for (int b = 0; b < 2; ++b)
      for (int g = 0; g < 3; ++g) {
        std::vector<double> shares;
        double sum = 0.0, low = 1.0, high = 0.0;
        for (int n = 12 * g; n < 12 * g + 12; ++n) {
          const double share = curve.share[t][b][n];
          if (share < 0.0) continue;
          shares.push_back(share);
          sum += share;
          low = std::min(low, share);
          high = std::max(high, share);
        }
        if (shares.empty()) continue;
        char row[200];
        std::snprintf(row, sizeof row,
                      "%-7s %-6s board %-6s group: %2zu levels  median %5.1f%%  mean %5.1f%%  "
                      "lowest %5.1f%%  highest %5.1f%%\n",
                      kMeterTierNames[t], b ? "small" : "normal", kGroups[g], shares.size(),
                      100.0 * MeterMedian(shares), 100.0 * sum / shares.size(), 100.0 * low,
                      100.0 * high);
        text += row;
      }
  return text;
}

// Every tier's shares of each board size against the level number: a colour per tier, a solid
// line for the normal board and a dashed one for the small board.
bool WritePlot(const std::string& path, const MeterCurve& curve, const std::string& title) {
  const int width = 1040, height = 560, left = 70, right = 30, top = 70, bottom = 60;
  const double plotW = width - left - right, plotH = height - top - bottom;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  auto px = [&](double level) { return left + (level - 0.5) / 36.0 * plotW; };
  auto py = [&](double share) { return top + (1.0 - share) * plotH; };
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  // Groups shaded in turn, grid lines every 10 percent.
  for (int g = 0; g < 3; ++g) {
    double shade = g % 2 ? 0.93 : 0.97;
    cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_rectangle(cr, px(12 * g + 0.5), top, px(12 * g + 12.5) - px(12 * g + 0.5), plotH);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_move_to(cr, px(12 * g + 5.5), top + plotH + 40);
    cairo_show_text(cr, kGroups[g]);
  }
  cairo_set_line_width(cr, 1.0);
  for (int t = 0; t <= 10; ++t) {
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    cairo_move_to(cr, left, py(t / 10.0));
    cairo_line_to(cr, left + plotW, py(t / 10.0));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    char label[16];
    std::snprintf(label, sizeof label, "%d%%", 10 * t);
    cairo_move_to(cr, left - 45, py(t / 10.0) + 4);
    cairo_show_text(cr, label);
  }
  for (int n = 1; n <= 36; n += (n == 1 ? 2 : 3)) {
    char label[8];
    std::snprintf(label, sizeof label, "%d", n);
    cairo_move_to(cr, px(n) - 6, top + plotH + 18);
    cairo_show_text(cr, label);
  }
  cairo_set_font_size(cr, 16);
  cairo_move_to(cr, left, 28);
  cairo_show_text(cr, title.c_str());
  const double colours[kMeterTiers][3] = {{0.15, 0.35, 0.75}, {0.55, 0.2, 0.65}, {0.1, 0.6, 0.25}, {0.85, 0.35, 0.1}};
  const double dash[] = {6.0, 4.0};
  cairo_set_font_size(cr, 13);
  for (int t = 0; t < kMeterTiers; ++t) {
    for (int b = 0; b < 2; ++b) {
      cairo_set_source_rgb(cr, colours[t][0], colours[t][1], colours[t][2]);
      cairo_set_line_width(cr, 2.0);
      cairo_set_dash(cr, dash, b ? 2 : 0, 0);
      bool first = true;
      for (int n = 0; n < kLevelsPerBoard; ++n) {
        const double share = curve.share[t][b][n];
        if (share < 0.0) {
          first = true;
          continue;
        }
        if (first) cairo_move_to(cr, px(n + 1), py(share));
        else cairo_line_to(cr, px(n + 1), py(share));
        first = false;
      }
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
      for (int n = 0; n < kLevelsPerBoard; ++n) {
        const double share = curve.share[t][b][n];
        if (share < 0.0) continue;
        if (b) cairo_rectangle(cr, px(n + 1) - 3, py(share) - 3, 6, 6);
        else cairo_arc(cr, px(n + 1), py(share), 3.5, 0, 6.2832);
        cairo_fill(cr);
      }
      // The legend: a sample of the line and the name.
      const double lx = left + 240.0 * t, ly = 44 + 16 * b;
      cairo_set_line_width(cr, 2.0);
      cairo_set_dash(cr, dash, b ? 2 : 0, 0);
      cairo_move_to(cr, lx, ly);
      cairo_line_to(cr, lx + 30, ly);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_move_to(cr, lx + 38, ly + 4);
      std::string name = std::string(kMeterTierNames[t]) + (b ? ", small board" : ", normal board");
      cairo_show_text(cr, name.c_str());
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WriteText(const std::string& path, const std::string& text) {
  return FileWriteAtomic(path.c_str(), text.data(), text.size());
}
}  // namespace

int main(int argc, char** argv) {
  MeterOptions options;
  int tierPlayers[kMeterTiers] = {2000, 400, 200, 24};
  bool tierWanted[kMeterTiers] = {true, true, true, true};
  std::string tablePath, curvePath, plotPath, fromCurve, everyPath;
  std::vector<std::string> args;
  bool usage = false;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    bool more = a + 1 < argc;
    if (arg == "--players" && more) tierPlayers[METER_RANDOM] = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--hasty" && more) tierPlayers[METER_HASTY] = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--noise" && more)
      options.noisePercent = std::min(100, std::max(0, std::atoi(argv[++a])));
    else if (arg == "--greedy" && more) tierPlayers[METER_GREEDY] = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--planner" && more) tierPlayers[METER_PLANNER] = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--tiers" && more) {
      // A list of tier names, separated by commas.
      std::string list = std::string(argv[++a]) + ",";
      for (bool& wanted : tierWanted) wanted = false;
      for (size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1) {
        std::string name = list.substr(at, comma - at);
        bool known = false;
        for (int t = 0; t < kMeterTiers; ++t) {
          if (name == kMeterTierNames[t]) tierWanted[t] = known = true;
        }
        usage = usage || !known;
      }
    }
    else if (arg == "--budget" && more) options.budget = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--seed" && more) options.seed = static_cast<uint32_t>(std::atoll(argv[++a]));
    else if (arg == "--weight" && more) options.scoringWeight = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--jobs" && more) options.jobs = std::max(1, std::atoi(argv[++a]));
    else if (arg == "--no-search") options.searchEffort = false;
    else if (arg == "--table" && more) tablePath = argv[++a];
    else if (arg == "--curve" && more) curvePath = argv[++a];
    else if (arg == "--plot" && more) plotPath = argv[++a];
    else if (arg == "--from-curve" && more) fromCurve = argv[++a];
    else if (arg == "--every-level" && more) everyPath = argv[++a];
    else args.push_back(arg);
  }
  const std::string title = "Share of simulated players who reach the target, by tier";
  if (!fromCurve.empty() && !usage) {
    // A stored curve summed up and drawn again, without playing.
    MeterCurve curve;
    std::string error;
    if (!MeterCurveRead(fromCurve, curve, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::fputs(SummaryText(curve).c_str(), stdout);
    for (const std::string& message : MeterCurveCheck(curve, MeterCurveRules{}))
      std::printf("broken: %s\n", message.c_str());
    if (!plotPath.empty() && !WritePlot(plotPath, curve, title)) {
      std::fprintf(stderr, "cannot write %s\n", plotPath.c_str());
      return 1;
    }
    return 0;
  }
  if (args.size() < 2 || usage) {
    std::fprintf(stderr,
                 "usage: level_meter [--tiers random,hasty,greedy,planner] [--players N] "
                 "[--hasty N] [--noise PERCENT] [--greedy N] [--planner N] [--budget N] [--seed N] [--weight N] [--jobs N] [--no-search] "
                 "[--table FILE] [--curve FILE] [--plot FILE.png] [--every-level FILE] "
                 "<sources> <scratch> [NN_B ...]\n"
                 "       level_meter --from-curve FILE [--plot FILE.png]\n");
    return 2;
  }
  const std::string sources = args[0], scratch = args[1];
  options.everyLevel = !everyPath.empty();
  std::error_code failed;
  std::filesystem::create_directories(scratch + "/resources", failed);
  std::vector<std::pair<int, bool>> levels;
  if (!LevelListParse(args, 2, &levels)) return 2;
  std::string players;
  for (int t = 0; t < kMeterTiers; ++t) {
    if (!tierWanted[t]) continue;
    players += (players.empty() ? "" : ", ") + std::to_string(tierPlayers[t]) + " " +
               kMeterTierNames[t];
  }
  char header[600];
  std::snprintf(header, sizeof header,
                "Simulated players per level: %s; %d moves each, seed %u; the random player's "
                "move that clears at once weighted %d to 1; the hasty player's moves %d %% at random.\nSolver: the target search of beam "
                "width %d, given up after %lld moves played (none).\n",
                players.c_str(), options.budget, options.seed, options.scoringWeight, options.noisePercent,
                options.searchWidth, static_cast<long long>(options.searchBudget));
  std::string table = std::string(header) + HeaderText();
  std::fputs(table.c_str(), stdout);
  std::vector<LevelResults> results;
  MeterCurve measured;
  for (const auto& [level, small] : levels) {
    const std::string stem = LevelStem(level, small);
    LevelSource source;
    std::string error;
    BoardCell cells[kBoardCells];
    if (!LevelSourceRead(sources + "/" + stem + ".level", small, source, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    LevelSourceToCells(source, cells);
    std::string dat = scratch + "/" + LevelFileName(level, small);
    if (!LevelFileWrite(dat.c_str(), cells)) {
      std::fprintf(stderr, "cannot write %s\n", dat.c_str());
      return 1;
    }
    LevelResults l;
    l.level = level;
    l.small = small;
    for (int t = 0; t < kMeterTiers; ++t) {
      if (!tierWanted[t]) continue;
      MeterOptions tierOptions = options;
      tierOptions.tier = t;
      tierOptions.players = tierPlayers[t];
      // The solver's effort is measured once, with the random players.
      tierOptions.searchEffort = options.searchEffort && t == METER_RANDOM;
      if (!MeterLevel(scratch.c_str(), level, small, tierOptions, l.tier[t], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      measured.share[t][small ? 1 : 0][level] = l.tier[t].Share();
    }
    results.push_back(l);
    std::string row = RowText(l);
    table += row;
    std::fputs(row.c_str(), stdout);
    std::fflush(stdout);
  }
  std::string summary = SummaryText(measured);
  table += summary;
  std::fputs(summary.c_str(), stdout);
  if (!tablePath.empty() && !WriteText(tablePath, table)) {
    std::fprintf(stderr, "cannot write %s\n", tablePath.c_str());
    return 1;
  }
  if (!curvePath.empty()) {
    std::string comment =
        "The difficulty curve of the prepared levels, measured by tools/levels/level_meter:\n"
        "the share of the simulated players of each tier who reach the target (" + players +
        " players,\n" + std::to_string(options.budget) + " moves each, seed " +
        std::to_string(options.seed) + "; the hasty players' moves " +
        std::to_string(options.noisePercent) + " % at random).\nlevel random hasty greedy planner";
    // The shares not measured now are kept from the file as it stands.
    MeterCurve stored;
    std::string ignored;
    MeterCurveRead(curvePath, stored, ignored);
    for (int t = 0; t < kMeterTiers; ++t)
      for (int b = 0; b < 2; ++b)
        for (int n = 0; n < kLevelsPerBoard; ++n)
          if (measured.share[t][b][n] >= 0.0) stored.share[t][b][n] = measured.share[t][b][n];
    if (!WriteText(curvePath, MeterCurveText(stored, comment))) {
      std::fprintf(stderr, "cannot write %s\n", curvePath.c_str());
      return 1;
    }
  }
  if (!everyPath.empty()) {
    std::string text = "# The share of the simulated players of each tier who would reach the "
                       "target of each board were it level 1 .. 36\n"
                       "# board tier estimate share1 .. share36\n";
    for (const LevelResults& l : results) {
      for (int t = 0; t < kMeterTiers; ++t) {
        if (!tierWanted[t]) continue;
        const MeterResult& r = l.tier[t];
        char line[64];
        std::snprintf(line, sizeof line, "%s %s %d", LevelStem(r.level, r.small).c_str(),
                      kMeterTierNames[t], r.estimate);
        text += line;
        for (double share : r.shareAt) {
          std::snprintf(line, sizeof line, " %.3f", share);
          text += line;
        }
        text += "\n";
      }
    }
    if (!WriteText(everyPath, text)) {
      std::fprintf(stderr, "cannot write %s\n", everyPath.c_str());
      return 1;
    }
  }
  if (!plotPath.empty() && !WritePlot(plotPath, measured, title)) {
    std::fprintf(stderr, "cannot write %s\n", plotPath.c_str());
    return 1;
  }
  return 0;
}
