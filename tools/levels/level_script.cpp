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

// One press of a direction ("left", "right", "up", "down") or of the move button, by keys or pad.
std::string Press(LevelScriptInput input, const char* direction) {
  if (input == LEVEL_INPUT_PAD) return std::string("pad ") + direction + "\n";
  std::string key = direction;
  for (char& c : key) c = static_cast<char>(c - 'a' + 'A');
  return "key " + key + "\n";
}

// The shortest way round a wrapping line of `count` cells from `from` to `to`, as presses.
std::string Steer(LevelScriptInput input, int from, int to, int count, const char* less,
                  const char* more) {
  int forward = ((to - from) % count + count) % count;
  std::string out;
  if (forward <= count - forward) {
    for (int i = 0; i < forward; ++i) out += Press(input, more);
  } else {
    for (int i = 0; i < count - forward; ++i) out += Press(input, less);
  }
  return out;
}

// The board cursor starts hidden on the middle cell of a new level; the first Space (or A) only
// shows it. A move: the cursor onto the line, the button held, one arrow, a few frames of the
// preview, the button let go.
std::string CursorMove(LevelScriptInput input, const Geometry& g, const LevelMove& move,
                       int* column, int* row) {
  std::string out;
  if (move.row) {
    out += Steer(input, *row, move.line, g.rows, "up", "down");
    *row = move.line;
  } else {
    out += Steer(input, *column, move.line, g.columns, "left", "right");
    *column = move.line;
  }
  const char* hold = input == LEVEL_INPUT_PAD ? "paddown a\n" : "keydown SPACE\n";
  const char* release = input == LEVEL_INPUT_PAD ? "padup a\n" : "keyup SPACE\n";
  const char* direction = move.row ? (move.direction > 0 ? "right" : "left")
                                   : (move.direction > 0 ? "down" : "up");
  return out + hold + "frames 1\n" + Press(input, direction) + "frames 2\n" + release + "frames 1\n";
}
}  // namespace

bool LevelScriptMake(const std::string& sources, const std::string& gameFolder, int level,
                     bool small, bool allClear, const std::string& prelude, std::string& script,
                     std::string& error, LevelScriptInput input) {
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
      << " solution, " << moves.size() << " moves, "
      << (input == LEVEL_INPUT_MOUSE ? "one drag each"
                                     : input == LEVEL_INPUT_KEYS ? "by the keyboard" : "by the gamepad")
      << ".\n"
      << prelude;
  if (!prelude.empty() && prelude.back() != '\n') out << '\n';
  const Geometry g = GeometryOf(small);
  int column = g.columns / 2, row = g.rows / 2;
  if (input != LEVEL_INPUT_MOUSE) {
    out << "# the board cursor shows on the middle cell\n"
        << (input == LEVEL_INPUT_PAD ? "pad a\n" : "key SPACE\n");
  }
  for (size_t n = 0; n < moves.size(); ++n) {
    const LevelMove& move = moves[n];
    if (!PlayMove(move) || (PlayGetStatus().ended && n + 1 < moves.size())) {
      error = stem + ": the level ends before move " + std::to_string(n + 2);
      return false;
    }
    if (input != LEVEL_INPUT_MOUSE) {
      out << "# " << LevelMoveText(move) << "\n" << CursorMove(input, g, move, &column, &row)
          << "wait " << PlayLastMoveFrames() * 16 + 200 << "\n";
      continue;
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
