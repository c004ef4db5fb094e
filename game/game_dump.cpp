// The "game", "board" and "progress" sections of the harness's state snapshot.
// Depends on: app/harness_dump.h, game/board, game/rules, game/progress.
#include <cmath>   // std::isfinite
#include <cstdio>  // snprintf
#include <string>

#include "app/engine.h"
#include "game/board.h"
#include "game/board_cursor.h"
#include "game/hud.h"
#include "game/player_help.h"
#include "game/progress.h"
#include "game/rules.h"

namespace {
// Gives a JSON number. JSON has no NaN or infinity, so those become null. Nine significant digits
// are enough to tell any two float values apart.
std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  std::string out = text;
  // Keeps whole values recognisable as floating point: 2 prints as "2" and becomes "2.0", while
  // 0.5 and 1e+09 already hold a '.' or an 'e' and stay as they are.
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}
std::string Bool(bool value) { return value ? "true" : "false"; }

// Builds the object by hand: the first key has no leading comma and every later one brings its
// own, so a new field is best added after the first. Gravity, fill count and dying are read from
// the board, not from the game state.
std::string FillGame() {
  const GameState& g = GameGet();
  const CBoard& b = BoardGet();
  std::string out = "{";
  out += "\"type\": " + std::to_string(g.type);
  out += ", \"idle\": " + Bool(g.idle);
  out += ", \"level\": " + std::to_string(g.level);
  out += ", \"difficulty\": " + std::to_string(g.difficulty);
  out += ", \"score\": " + std::to_string(g.score);
  out += ", \"displayed_score\": " + std::to_string(g.displayedScore);
  out += ", \"target\": " + std::to_string(g.target);
  out += ", \"level_hiscore\": " + std::to_string(g.levelHighScore);
  out += ", \"timer\": " + Number(g.timer);
  out += ", \"timer_rate\": " + Number(g.timerRate);
  out += ", \"play_time\": " + Number(g.playTime);
  out += ", \"retries\": " + std::to_string(g.retries);
  out += ", \"awards\": " + std::to_string(g.awardCount);
  out += ", \"gravity\": " + std::to_string(b.gravity);
  out += ", \"fill_count\": " + std::to_string(b.fillCount);
  out += ", \"dying\": " + Bool(b.dying != 0);
  return out + "}";
}

std::string FillBoard() {
  const CBoard& b = BoardGet();
  std::string out = "{\"columns\": " + std::to_string(b.columns) +
                    ", \"rows\": " + std::to_string(b.rows) + ",\n   \"kinds\": [";
  // Rows are the outer list, so a cell is found as kinds[row][column], while BoardCellAt takes the
  // column first. A board without rows still gives a valid empty list.
  for (int j = 0; j < b.rows; ++j) {
    out += j ? ",\n     [" : "[";
    for (int i = 0; i < b.columns; ++i) {
      if (i) out += ",";
      out += std::to_string(BoardCellAt(i, j).kind);
    }
    out += "]";
  }
  return out + "]}";
}

std::string FillProgress() {
  const GameStateRecord& r = ProgressRecord();
  std::string out = "{\"groups\": [";
  // Four lists of three, in the index order of groupCompleted.
  for (int c = 0; c < 4; ++c) {
    if (c) out += ",";
    out += "[";
    for (int g = 0; g < 3; ++g) {
      if (g) out += ",";
      out += std::to_string(r.groupCompleted[c][g]);
    }
    out += "]";
  }
  out += "], \"bonus\": {\"tiles3d\": " + Bool(r.bonus3d != 0) +
         ", \"gravity\": " + Bool(r.bonusGravity != 0) + ", \"small\": " + Bool(r.bonusSmall != 0) +
         "}}";
  return out;
}
}  // namespace

namespace {
// Column and row count from 0 and are reported even while the cursor is hidden, since hiding it
// leaves its place unchanged.
std::string FillBoardCursor() {
  const BoardCursor& cursor = BoardCursorGet();
  return "{\"shown\": " + Bool(cursor.shown) + ", \"column\": " + std::to_string(cursor.column) +
         ", \"row\": " + std::to_string(cursor.row) + "}";
}
}  // namespace

namespace {
// The seed of the random game in play; nothing while the idle board or a level is played.
std::string FillSeed() {
  uint32_t seed = 0;
  // The seed is asked for last, so it is not looked up on the idle board or in a target game.
  if (GameGet().idle || GameHasTarget() || !RandomBoardSeed(&seed)) return "";
  return std::to_string(seed);
}

// In target games only: how far the score has come toward the target.
std::string FillTargetProgress() {
  const GameState& g = GameGet();
  if (g.idle || !GameHasTarget()) return std::string();
  return Number(HudTargetProgress(g.score, g.target));
}
}  // namespace

namespace {
// While a game is played: the move the last hint showed ("" before any) and whether it is shown.
std::string FillHint() {
  if (GameGet().idle) return std::string();
  const HintView& hint = HelpHint();
  // The move is read only once a hint was given. Both names go between the quotes unescaped, so
  // they must not contain a quote or a backslash.
  const std::string line = hint.given ? HelpLineName(hint.move) : "";
  const std::string direction = hint.given ? HelpDirectionName(hint.move) : "";
  return "{\"line\": \"" + line + "\", \"direction\": \"" + direction +
         "\", \"shown\": " + Bool(hint.shown) + "}";
}
}  // namespace

// Hands over the functions without running them; each reads the current state when it is called.
void GameDumpRegister() {
  DumpRegisterSection("hint", FillHint);
  DumpRegisterSection("seed", FillSeed);
  DumpRegisterSection("target_progress", FillTargetProgress);
  DumpRegisterSection("board_cursor", FillBoardCursor);
  DumpRegisterSection("game", FillGame);
  DumpRegisterSection("board", FillBoard);
  DumpRegisterSection("progress", FillProgress);
}
