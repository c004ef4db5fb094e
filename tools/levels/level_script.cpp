// The script maker. Depends on: level_play (the replay), level_text (the solution file).
#include "level_script.h"

#include <sstream>

#include "level_play.h"
#include "level_text.h"

namespace {
// Board geometry of the two sizes (left, top, tile size), as the game lays them out, and how far
// a drag goes: past the move threshold (30 or 24 pixels), within one tile.
struct Geometry {
  int left, top, tile, columns, rows, reach;
};
Geometry GeometryOf(bool small) {
  return small ? Geometry{112, 45, 36, 16, 12, 30} : Geometry{112, 45, 48, 12, 9, 42};
}
}  // namespace

bool LevelScriptMake(const std::string& sources, const std::string& gameFolder, int level,
                     bool small, bool allClear, const std::string& prelude, std::string& script,
                     std::string& error) {
  const std::string stem = LevelStem(level, small);
  LevelSolution solution;
  if (!LevelSolutionRead(sources + "/" + stem + ".moves", small, solution, error)) return false;
  if (allClear && !solution.hasAllClear) {
    error = stem + ": no all-clear solution stored";
    return false;
  }
  const std::vector<LevelMove>& moves = allClear ? solution.allClear : solution.target;
  if (!PlayBegin(gameFolder.c_str(), level, small)) {
    error = stem + ": no level file in " + gameFolder;
    return false;
  }
  std::ostringstream out;
  out << "# Level " << stem << ": the stored " << (allClear ? "all-clear" : "target")
      << " solution, " << moves.size() << " moves, one drag each.\n"
      << prelude;
  if (!prelude.empty() && prelude.back() != '\n') out << '\n';
  const Geometry g = GeometryOf(small);
  for (size_t n = 0; n < moves.size(); ++n) {
    const LevelMove& move = moves[n];
    if (!PlayMove(move) || (PlayGetStatus().ended && n + 1 < moves.size())) {
      error = stem + ": the level ends before move " + std::to_string(n + 2);
      return false;
    }
    // A row is taken at the board's middle column, a column at its middle row.
    int x = g.left + (move.row ? g.columns / 2 : move.line) * g.tile + g.tile / 2;
    int y = g.top + (move.row ? move.line : g.rows / 2) * g.tile + g.tile / 2;
    int x2 = x + (move.row ? move.direction * g.reach : 0);
    int y2 = y + (move.row ? 0 : move.direction * g.reach);
    // The pointer rests on the start for a frame with the button up: the drag is measured from
    // there.
    out << "# " << LevelMoveText(move) << "\nmove " << x << ' ' << y << "\nframes 1\ndrag " << x
        << ' ' << y << ' ' << x2 << ' ' << y2 << " 160\nwait "
        << PlayLastMoveFrames() * 16 + 200 << "\n";
  }
  const PlayStatus& status = PlayGetStatus();
  if (!status.completed || (allClear && !status.allClear)) {
    error = stem + ": the solution does not complete the level (score " +
            std::to_string(status.score) + " of " + std::to_string(status.target) + ")";
    return false;
  }
  out << "# The level is over: score " << status.score << " of the target " << status.target
      << (status.allClear ? ", all clear (doubled)" : "") << ".\nwait 500\n";
  script = out.str();
  return true;
}
