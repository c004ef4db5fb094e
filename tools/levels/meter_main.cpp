// level_meter: measures how hard the prepared levels are (see level_meter.h) and prints one row
// per level and a summary per group of each board size.
//
//   level_meter [--players N] [--budget N] [--seed N] [--weight N] [--jobs N] [--no-search]
//               [--table FILE] [--curve FILE] [--plot FILE.png] [--every-level FILE]
//               <sources> <scratch> [NN_B ...]
//   level_meter --from-curve FILE [--plot FILE.png]
//
// <sources> holds the level sources (NN_B.level); <scratch> receives the level files that are
// played. --table writes the printed table to a file, --curve the curve file the level tests
// compare with (the rows of levels not measured are kept from the file), --plot a picture of the
// shares against the level number (cairo). --every-level lets the players play on past the target
// and writes, for each board measured, the share it would have at every level number 1 to 36 (the
// target rises with the number; the other rules do not depend on it): one row per board,
// "NN_B estimate share1 ... share36", which shows where a board fits when levels are reordered.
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
const char* const kGroups[3] = {"easy", "normal", "hard"};

std::string RowText(const MeterResult& r) {
  char text[200];
  std::snprintf(text, sizeof text, "%-5s %-6s %5.1f%%  %5d/%-5d %5d  %6.1f  %s %9lld\n",
                LevelStem(r.level, r.small).c_str(), kGroups[r.level / 12], 100.0 * r.Share(),
                r.wins, r.players, r.winningFirstMoves, r.winMoves,
                r.searchPlayed == 0 ? "   -"
                : r.searchFound     ? (std::to_string(r.searchMoves) + "mv").c_str()
                                    : "none",
                static_cast<long long>(r.searchPlayed));
  return text;
}

std::string SummaryText(const std::vector<MeterResult>& results) {
  std::string text;
  for (int b = 0; b < 2; ++b)
    for (int g = 0; g < 3; ++g) {
      std::vector<double> shares;
      double sum = 0.0, low = 1.0, high = 0.0;
      for (const MeterResult& r : results) {
        if (r.small != (b == 1) || r.level / 12 != g) continue;
        shares.push_back(r.Share());
        sum += r.Share();
        low = std::min(low, r.Share());
        high = std::max(high, r.Share());
      }
      if (shares.empty()) continue;
      char row[160];
      std::snprintf(row, sizeof row,
                    "%-6s board %-6s group: %2zu levels  median %5.1f%%  mean %5.1f%%  "
                    "lowest %5.1f%%  highest %5.1f%%\n",
                    b ? "small" : "normal", kGroups[g], shares.size(),
                    100.0 * MeterMedian(shares), 100.0 * sum / shares.size(), 100.0 * low,
                    100.0 * high);
      text += row;
    }
  return text;
}

// The shares of each board size against the level number, the groups' medians as dashed steps.
bool WritePlot(const std::string& path, const std::vector<MeterResult>& results,
               const std::string& title) {
  const int width = 960, height = 540, left = 70, right = 30, top = 50, bottom = 60;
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
  cairo_move_to(cr, left, 30);
  cairo_show_text(cr, title.c_str());
  const double colours[2][3] = {{0.15, 0.35, 0.75}, {0.85, 0.35, 0.1}};
  for (int b = 0; b < 2; ++b) {
    cairo_set_source_rgb(cr, colours[b][0], colours[b][1], colours[b][2]);
    cairo_set_line_width(cr, 2.0);
    bool first = true;
    for (const MeterResult& r : results) {
      if (r.small != (b == 1)) continue;
      if (first) cairo_move_to(cr, px(r.level + 1), py(r.Share()));
      else cairo_line_to(cr, px(r.level + 1), py(r.Share()));
      first = false;
    }
    cairo_stroke(cr);
    for (const MeterResult& r : results) {
      if (r.small != (b == 1)) continue;
      cairo_arc(cr, px(r.level + 1), py(r.Share()), 3.5, 0, 6.2832);
      cairo_fill(cr);
    }
    const double dash[] = {6.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    for (int g = 0; g < 3; ++g) {
      std::vector<double> shares;
      for (const MeterResult& r : results)
        if (r.small == (b == 1) && r.level / 12 == g) shares.push_back(r.Share());
      if (shares.empty()) continue;
      double m = MeterMedian(shares);
      cairo_move_to(cr, px(12 * g + 0.5), py(m));
      cairo_line_to(cr, px(12 * g + 12.5), py(m));
      cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_font_size(cr, 13);
    cairo_rectangle(cr, width - right - 290 + 150 * b, 18, 14, 14);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, width - right - 270 + 150 * b, 30);
    cairo_show_text(cr, b ? "small board" : "normal board");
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
  std::string tablePath, curvePath, plotPath, fromCurve, everyPath;
  std::vector<std::string> args;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    bool more = a + 1 < argc;
    if (arg == "--players" && more) options.players = std::max(1, std::atoi(argv[++a]));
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
  if (!fromCurve.empty()) {
    // A stored curve summed up and drawn again, without playing.
    double shares[2][36];
    std::string error;
    if (!MeterCurveRead(fromCurve, shares, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::vector<MeterResult> results;
    for (int b = 0; b < 2; ++b)
      for (int n = 0; n < kLevelsPerBoard; ++n) {
        if (shares[b][n] < 0.0) continue;
        MeterResult r;
        r.level = n;
        r.small = b == 1;
        r.players = 1000;
        r.wins = static_cast<int>(shares[b][n] * 1000.0 + 0.5);
        results.push_back(r);
      }
    std::fputs(SummaryText(results).c_str(), stdout);
    for (const std::string& message : MeterCurveCheck(shares, MeterCurveRules{}))
      std::printf("broken: %s\n", message.c_str());
    if (!plotPath.empty() && !WritePlot(plotPath, results, "Share of simulated players who reach the target")) {
      std::fprintf(stderr, "cannot write %s\n", plotPath.c_str());
      return 1;
    }
    return 0;
  }
  if (args.size() < 2) {
    std::fprintf(stderr,
                 "usage: level_meter [--players N] [--budget N] [--seed N] [--weight N] [--jobs N] "
                 "[--no-search] [--table FILE] [--curve FILE] [--plot FILE.png] "
                 "[--every-level FILE] <sources> <scratch> [NN_B ...]\n");
    return 2;
  }
  const std::string sources = args[0], scratch = args[1];
  options.everyLevel = !everyPath.empty();
  std::error_code failed;
  std::filesystem::create_directories(scratch + "/resources", failed);
  std::vector<std::pair<int, bool>> levels;
  if (!LevelListParse(args, 2, &levels)) return 2;
  char header[400];
  std::snprintf(header, sizeof header,
                "Simulated players: %d per level, %d moves each, seed %u, a move that clears at "
                "once weighted %d to 1.\nSolver: the target search of beam width %d, given up "
                "after %lld moves played (none).\n"
                "level group   share    wins/players first  win-mv  solver  played\n",
                options.players, options.budget, options.seed, options.scoringWeight,
                options.searchWidth, static_cast<long long>(options.searchBudget));
  std::string table = header;
  std::fputs(header, stdout);
  std::vector<MeterResult> results;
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
    MeterResult result;
    if (!LevelFileWrite(dat.c_str(), cells) ||
        !MeterLevel(scratch.c_str(), level, small, options, result, error)) {
      std::fprintf(stderr, "%s\n", error.empty() ? ("cannot write " + dat).c_str() : error.c_str());
      return 1;
    }
    results.push_back(result);
    std::string row = RowText(result);
    table += row;
    std::fputs(row.c_str(), stdout);
    std::fflush(stdout);
  }
  std::string summary = SummaryText(results);
  table += summary;
  std::fputs(summary.c_str(), stdout);
  if (!tablePath.empty() && !WriteText(tablePath, table)) {
    std::fprintf(stderr, "cannot write %s\n", tablePath.c_str());
    return 1;
  }
  if (!curvePath.empty()) {
    std::string comment = "The difficulty curve of the prepared levels, measured by "
                          "tools/levels/level_meter:\nthe share of " +
                          std::to_string(options.players) + " simulated players (" +
                          std::to_string(options.budget) + " moves each, seed " +
                          std::to_string(options.seed) + ") who reach the target.";
    // The rows of levels not measured now are kept from the file as it stands.
    double stored[2][36];
    std::string ignored;
    MeterCurveRead(curvePath, stored, ignored);
    std::vector<MeterResult> rows;
    for (int b = 0; b < 2; ++b)
      for (int n = 0; n < kLevelsPerBoard; ++n) {
        bool measured = false;
        for (const MeterResult& r : results) {
          if (r.level == n && r.small == (b == 1)) {
            rows.push_back(r);
            measured = true;
          }
        }
        if (measured || stored[b][n] < 0.0) continue;
        MeterResult kept;
        kept.level = n;
        kept.small = b == 1;
        kept.players = 1000;
        kept.wins = static_cast<int>(stored[b][n] * 1000.0 + 0.5);
        rows.push_back(kept);
      }
    if (!WriteText(curvePath, MeterCurveText(rows, comment))) {
      std::fprintf(stderr, "cannot write %s\n", curvePath.c_str());
      return 1;
    }
  }
  if (!everyPath.empty()) {
    char line[32];
    std::snprintf(line, sizeof line, "%d", options.players);
    std::string text = "# The share of " + std::string(line) +
                       " simulated players who would reach the target of each board were it level"
                       " 1 .. 36\n# board estimate share1 .. share36\n";
    for (const MeterResult& r : results) {
      std::snprintf(line, sizeof line, "%s %d", LevelStem(r.level, r.small).c_str(), r.estimate);
      text += line;
      for (double share : r.shareAt) {
        std::snprintf(line, sizeof line, " %.3f", share);
        text += line;
      }
      text += "\n";
    }
    if (!WriteText(everyPath, text)) {
      std::fprintf(stderr, "cannot write %s\n", everyPath.c_str());
      return 1;
    }
  }
  if (!plotPath.empty() &&
      !WritePlot(plotPath, results, "Share of simulated players who reach the target")) {
    std::fprintf(stderr, "cannot write %s\n", plotPath.c_str());
    return 1;
  }
  return 0;
}
