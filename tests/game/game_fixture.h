// Test fixture for the game rules: a clean game state and boards drawn as text.
//   a..g  kinds 0..6 (Annoyed .. Happy)   v < ^ >  gravity arrows   W wildcard
//   S     static block                    .        empty
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen.h"
#include "game/board.h"
#include "game/board_input.h"
#include "game/gravity.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/sounds.h"
#include "platform/input.h"

inline int32_t KindOfChar(char c) {
  switch (c) {
    case 'v': return GravityDown;
    case '<': return GravityLeft;
    case '^': return GravityUp;
    case '>': return GravityRight;
    case 'W': return Wildcard;
    case 'S': return StaticBlock;
    case '.': return Empty;
    default: return (c >= 'a' && c <= 'g') ? c - 'a' : Empty;
  }
}

inline char CharOfKind(int32_t kind) {
  static const char kChars[] = "abcdefgv<^>WS.";
  return (kind >= 0 && kind < kTileKindCount) ? kChars[kind] : '?';
}

// Everything back to a fresh run: type 0 (relaxed), normal board, nothing on screen.
inline void GameTestReset(uint32_t type = 0) {
  ScreenDestroyAll();
  InputReset();
  ProgressLoadSettings(true);
  ProgressReadHighScores();
  GameGet() = GameState{};
  GameGet().timer = 1.0f;
  GameGet().timerRate = 2.0f;
  GameGet().retries = 2;
  GameGet().type = type;
  MatchReset();
  DragReset();
  FillReset();
  BoardInputReset();
  ResetBoard(GameIsSmall());
  BoardGet().gravity = 0;
  BoardGet().fillCount = 0;
  GameSoundLogClear();
  // The game screen is on top while the rules have pushed nothing.
  GameSetOnTopQuery([] { return ScreenCount() == 0; });
}

// Fills the board in play from rows of text (top row first); missing cells are empty.
inline void SetBoard(const std::vector<std::string>& rows) {
  CBoard& board = BoardGet();
  for (int j = 0; j < board.rows; ++j) {
    for (int i = 0; i < board.columns; ++i) {
      char c = (j < static_cast<int>(rows.size()) && i < static_cast<int>(rows[j].size()))
                   ? rows[j][i] : '.';
      BoardCell& cell = BoardCellAt(i, j);
      cell = BoardCell{};
      cell.kind = KindOfChar(c);
      cell.image = BoardImageOfKind(cell.kind);
      cell.mark = 2;
    }
  }
}

// The board in play as rows of text.
inline std::vector<std::string> BoardText() {
  const CBoard& board = BoardGet();
  std::vector<std::string> rows;
  for (int j = 0; j < board.rows; ++j) {
    std::string row;
    for (int i = 0; i < board.columns; ++i) row += CharOfKind(BoardCellAt(i, j).kind);
    rows.push_back(row);
  }
  return rows;
}

inline int CountSound(const char* name) {
  int n = 0;
  for (const std::string& s : GameSoundLog()) n += (s == name);
  return n;
}

// Rows of marks (1 -> 'x', 2 -> '.') after a match pass.
inline std::vector<std::string> MarkText() {
  const CBoard& board = BoardGet();
  std::vector<std::string> rows;
  for (int j = 0; j < board.rows; ++j) {
    std::string row;
    for (int i = 0; i < board.columns; ++i) row += BoardCellAt(i, j).mark == 1 ? 'x' : '.';
    rows.push_back(row);
  }
  return rows;
}

inline void ClearMarks() {
  const CBoard& board = BoardGet();
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) BoardCellAt(i, j).mark = 2;
}

// A board of 12 x 9 where no kind repeats in a line: a base for single-feature boards.
inline std::vector<std::string> QuietBoard() {
  std::vector<std::string> rows;
  for (int j = 0; j < 9; ++j) {
    std::string row;
    for (int i = 0; i < 12; ++i) row += static_cast<char>('a' + (i + 2 * j) % 7);
    rows.push_back(row);
  }
  return rows;
}
