// Text forms of the prepared levels and their solutions, shared by the level builder, the solver,
// the script maker and the tests.
//
// A level source (data/levels/NN_B.level, NN the shown level number, B 0 normal / 1 small board):
//   # comment lines anywhere
//   name Warm Up
//   then one line of tile letters per board row, top row first (12 x 9 or 16 x 12):
//   a..g  Annoyed .. Happy   v < ^ >  gravity arrows   W wildcard   S static block   . empty
//
// A solution (data/levels/NN_B.moves): lines "target MOVES" and optionally "allclear MOVES", each
// a list of moves separated by spaces: r<row>+ / r<row>- turns a row right / left, c<col>+ /
// c<col>- turns a column down / up, always by one cell.
//
//   LevelSourceRead / LevelSourceWrite     a level source file
//   LevelSourceToCells                     the 256 level-file records of a source
//   LevelSolutionRead / LevelSolutionWrite a solution file
//   LevelMoveText / LevelMoveParse         one move token
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board.h"

constexpr int kLevelsPerBoard = 36;

struct LevelSource {
  std::string name;
  std::vector<std::string> rows;  // top row first
};

struct LevelMove {
  bool row;       // a row (sideways) or a column (up and down)
  int line;       // its index
  int direction;  // +1 right / down, -1 left / up
};

struct LevelSolution {
  std::vector<LevelMove> target;    // reaches the target score and ends the level
  std::vector<LevelMove> allClear;  // ends the level with only static blocks left (may be empty)
  bool hasAllClear = false;
};

int LevelBoardColumns(bool small);
int LevelBoardRows(bool small);
// "NN_B" of level n (0..35) and the board size, as in the level file names.
std::string LevelStem(int level, bool small);

// Tile letter <-> kind; -1 for a letter that is no tile.
int32_t LevelKindOfChar(char c);
char LevelCharOfKind(int32_t kind);

// false with a message (file:line: what is wrong) when the file is missing or malformed.
bool LevelSourceRead(const std::string& path, bool small, LevelSource& source, std::string& error);
bool LevelSourceWrite(const std::string& path, const LevelSource& source, const std::string& comment);
// Cells outside the board in play are Empty; every record is a tile at rest.
void LevelSourceToCells(const LevelSource& source, BoardCell* cells);

std::string LevelMoveText(const LevelMove& move);
// Every move of a board: each row, then each column, turned either way.
std::vector<LevelMove> LevelAllMoves(bool small);
// The NN_B level names of a command line from args[first] on, as (level index, small board); every
// level of both boards when none is named. False (with a message on stderr) for a bad name.
bool LevelListParse(const std::vector<std::string>& args, size_t first,
                    std::vector<std::pair<int, bool>>* levels);
bool LevelMoveParse(const std::string& token, bool small, LevelMove& move);
std::string LevelMovesText(const std::vector<LevelMove>& moves);

bool LevelSolutionRead(const std::string& path, bool small, LevelSolution& solution,
                       std::string& error);
bool LevelSolutionWrite(const std::string& path, const LevelSolution& solution,
                        const std::string& comment);
