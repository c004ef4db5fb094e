// Level sources and solutions as text: reading, writing and the conversion to level-file records.
// Depends on: game/board.h (tile kinds, BoardCell), platform/files.h (FileWriteAtomic).
#include "level_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files.h"  // FileWriteAtomic

namespace {
// A letter's place in this string is its tile kind number, and both LevelKindOfChar and
// LevelCharOfKind rely on that. The order must follow the tile kinds of game/board.h, with at
// least kTileKindCount letters; swapping two letters would change the meaning of every stored
// level source.
const char kTileLetters[] = "abcdefgv<^>WS.";

// Only the end is trimmed: files are opened in binary mode, so a CRLF file leaves a '\r' on each
// line. Leading blanks stay and count towards a board row's width.
std::string Trimmed(const std::string& line) {
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return line.substr(0, end);
}

// Blank and comment lines are kept, so that an index into the list still matches the line number
// At reports.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) lines.push_back(Trimmed(line));
  return true;
}

// Every line gets a '#', a blank one too, so the readers skip the whole comment. An empty comment
// writes nothing.
void WriteComment(std::ostream& out, const std::string& comment) {
  std::istringstream lines(comment);
  std::string line;
  while (std::getline(lines, line)) out << (line.empty() ? "#" : "# " + line) << '\n';
}

// The index counts from 0 and the message from 1: index 4 reads "path:5: ".
std::string At(const std::string& path, size_t index) {
  return path + ":" + std::to_string(index + 1) + ": ";
}
}  // namespace

int LevelBoardColumns(bool small) { return small ? 16 : 12; }
int LevelBoardRows(bool small) { return small ? 12 : 9; }

std::string LevelStem(int level, bool small) {
  char stem[16];
  // Levels count from 0 in the code and from 1 in file names: level 0 on the small board gives
  // "01_1", level 35 on the large one "36_0". The double remainder keeps a negative level from
  // printing a minus sign.
  std::snprintf(stem, sizeof stem, "%02d_%d", (level % 100 + 100) % 100 + 1, small ? 1 : 0);
  return stem;
}

int32_t LevelKindOfChar(char c) {
  for (int32_t kind = 0; kind < kTileKindCount; ++kind) {
    if (kTileLetters[kind] == c) return kind;
  }
  return -1;
}

char LevelCharOfKind(int32_t kind) {
  // '?' is not among the tile letters, so a row written with it is refused when read back.
  return (kind >= 0 && kind < kTileKindCount) ? kTileLetters[kind] : '?';
}

bool LevelSourceRead(const std::string& path, bool small, LevelSource& source, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    error = path + ": cannot be read";
    return false;
  }
  // The caller's source is cleared only once the file has been read; a later error leaves it
  // partly filled, so it counts only when true is returned.
  source = LevelSource{};
  const size_t columns = static_cast<size_t>(LevelBoardColumns(small));
  const size_t rows = static_cast<size_t>(LevelBoardRows(small));
  bool haveName = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line[0] == '#') continue;
    if (line.compare(0, 5, "name ") == 0) {
      if (haveName) {
        error = At(path, n) + "a second name";
        return false;
      }
      source.name = line.substr(5);
      haveName = !source.name.empty();
      if (!haveName) {
        error = At(path, n) + "empty name";
        return false;
      }
      continue;
    }
    if (line.size() != columns) {
      error = At(path, n) + "a board row needs " + std::to_string(columns) + " tiles, not " +
              std::to_string(line.size());
      return false;
    }
    for (char c : line) {
      if (LevelKindOfChar(c) < 0) {
        error = At(path, n) + "'" + std::string(1, c) + "' is no tile";
        return false;
      }
    }
    // Tested before the row is added, so the message points at the first surplus row. Too few rows
    // can only be known after the last line.
    if (source.rows.size() == rows) {
      error = At(path, n) + "more than " + std::to_string(rows) + " board rows";
      return false;
    }
    source.rows.push_back(line);
  }
  if (!haveName) {
    error = path + ": no name line";
    return false;
  }
  if (source.rows.size() != rows) {
    error = path + ": " + std::to_string(source.rows.size()) + " board rows, " +
            std::to_string(rows) + " needed";
    return false;
  }
  return true;
}

bool LevelSourceWrite(const std::string& path, const LevelSource& source,
                      const std::string& comment) {
  std::ostringstream out;
  WriteComment(out, comment);
  out << "name " << source.name << '\n';
  for (const std::string& row : source.rows) out << row << '\n';
  const std::string text = out.str();
  // The text is complete in memory before the one write, whose result is the caller's only sign of
  // failure.
  return FileWriteAtomic(path.c_str(), text.data(), text.size());
}

void LevelSourceToCells(const LevelSource& source, BoardCell* cells) {
  for (int index = 0; index < kBoardCells; ++index) {
    BoardCell cell{};
    cell.kind = Empty;
    cell.mark = 2;
    // Cells are stored column by column, kBoardStore to a column, while the source holds rows:
    // index kBoardStore + 2 is column 1, row 2, read from rows[2][1]. Cells outside the source's
    // rows stay Empty.
    int column = index / kBoardStore, row = index % kBoardStore;
    if (row < static_cast<int>(source.rows.size()) &&
        column < static_cast<int>(source.rows[row].size())) {
      int32_t kind = LevelKindOfChar(source.rows[row][column]);
      cell.kind = kind < 0 ? Empty : kind;
    }
    cells[index] = cell;
  }
}

std::string LevelMoveText(const LevelMove& move) {
  return std::string(move.row ? "r" : "c") + std::to_string(move.line) +
         (move.direction > 0 ? "+" : "-");
}

bool LevelMoveParse(const std::string& token, bool small, LevelMove& move) {
  if (token.size() < 3 || (token[0] != 'r' && token[0] != 'c')) return false;
  char sign = token.back();
  if (sign != '+' && sign != '-') return false;
  std::string digits = token.substr(1, token.size() - 2);
  // Two digits are enough for the largest line number, 15, and keep the sum below from
  // overflowing.
  if (digits.empty() || digits.size() > 2) return false;
  int line = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    line = line * 10 + (c - '0');
  }
  move.row = token[0] == 'r';
  move.line = line;
  move.direction = sign == '+' ? 1 : -1;
  // Lines count from 0, so "c12+" is valid on the small board (16 columns) but not on the large
  // one (12). The move is already filled in when this fails.
  return line < (move.row ? LevelBoardRows(small) : LevelBoardColumns(small));
}

std::string LevelMovesText(const std::vector<LevelMove>& moves) {
  std::string text;
  for (const LevelMove& move : moves) {
    if (!text.empty()) text += ' ';
    text += LevelMoveText(move);
  }
  return text;
}

bool LevelSolutionRead(const std::string& path, bool small, LevelSolution& solution,
                       std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    error = path + ": cannot be read";
    return false;
  }
  solution = LevelSolution{};
  bool haveTarget = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].empty() || lines[n][0] == '#') continue;
    std::istringstream words(lines[n]);
    std::string key, token;
    words >> key;
    std::vector<LevelMove>* moves = nullptr;
    // A repeated key fails its test here and ends in the same error as an unknown one. The two
    // lines may come in either order.
    if (key == "target" && !haveTarget) {
      moves = &solution.target;
      haveTarget = true;
    } else if (key == "allclear" && !solution.hasAllClear) {
      moves = &solution.allClear;
      // The line's presence sets this, even when no moves follow it.
      solution.hasAllClear = true;
    } else {
      error = At(path, n) + "expected one \"target\" line and at most one \"allclear\" line";
      return false;
    }
    while (words >> token) {
      LevelMove move{};
      if (!LevelMoveParse(token, small, move)) {
        error = At(path, n) + "bad move \"" + token + "\"";
        return false;
      }
      moves->push_back(move);
    }
  }
  if (!haveTarget) {
    error = path + ": no \"target\" line";
    return false;
  }
  return true;
}

bool LevelSolutionWrite(const std::string& path, const LevelSolution& solution,
                        const std::string& comment) {
  std::ostringstream out;
  WriteComment(out, comment);
  out << "target " << LevelMovesText(solution.target) << '\n';
  if (solution.hasAllClear) out << "allclear " << LevelMovesText(solution.allClear) << '\n';
  const std::string text = out.str();
  return FileWriteAtomic(path.c_str(), text.data(), text.size());
}

std::vector<LevelMove> LevelAllMoves(bool small) {
  std::vector<LevelMove> all;
  // Rows come before columns, and each line's -1 before its +1: 42 moves on the large board, with
  // "c0-" at index 18, and 56 on the small one.
  for (int row = 1; row >= 0; --row) {
    int lines = row ? LevelBoardRows(small) : LevelBoardColumns(small);
    for (int line = 0; line < lines; ++line)
      for (int direction = -1; direction <= 1; direction += 2)
        all.push_back(LevelMove{row != 0, line, direction});
  }
  return all;
}

bool LevelListParse(const std::vector<std::string>& args, size_t first,
                    std::vector<std::pair<int, bool>>* levels) {
  levels->clear();
  for (size_t a = first; a < args.size(); ++a) {
    int n = 0, b = 0;
    if (std::sscanf(args[a].c_str(), "%d_%d", &n, &b) != 2 || n < 1 || n > 36 || b < 0 || b > 1) {
      std::fprintf(stderr, "bad level \"%s\" (NN_B)\n", args[a].c_str());
      return false;
    }
    // "03_1" becomes {2, true}: the level from 0, and whether the board is small.
    levels->push_back({n - 1, b == 1});
  }
  // With no levels named, the list is every level, the large board's first.
  if (levels->empty()) {
    for (int b = 0; b < 2; ++b)
      for (int n = 0; n < kLevelsPerBoard; ++n) levels->push_back({n, b == 1});
  }
  return true;
}
