// The board, the game's random generator, the level seed tables and level loading.
// Depends on: game/images (image ids), game/level_file (records), game/rules (level state),
// game/progress (furthest levels, high scores, level names), game/gravity (a level's start
// direction), gui/button.h via game/hud.
#include "game/board.h"

#include <cmath>    // fabs
#include <cstdio>   // snprintf
#include <cstring>  // memcpy
#include <string>

#include "game/gravity.h"
#include "game/hud.h"
#include "game/images.h"
#include "game/level_file.h"
#include "game/progress.h"
#include "game/rules.h"

namespace {
// Bounds of a level file's animation words that drawing can take without overflow: the last
// drawn place of a tile (pixels) and its tilt.
constexpr int32_t kPlaceLimit = 1 << 20;
constexpr float kWobbleLimit = 1.0e4f;

struct BoardModuleState {
  CBoard board;
  uint32_t randomState = 1;
  uint32_t seedTables[4][36];
  std::string dataFolder;
  bool seedingOn = false;
  uint32_t nextSeed = 0;
  bool boardSeeded = false;
  uint32_t boardSeed = 0;
};
BoardModuleState& State() {
  static BoardModuleState state;
  return state;
}

// Board geometry of the two sizes.
struct BoardGeometry {
  int32_t columns, rows, tileSize, left, top, moveThreshold;
};
const BoardGeometry kGeometry[2] = {
    {12, 9, 48, 112, 45, 30},
    {16, 12, 36, 112, 45, 24},
};
}  // namespace

CBoard& BoardGet() { return State().board; }

BoardCell& BoardCellAt(int column, int row) {
  return State().board.cells[column * kBoardStore + row];
}

void GameSrand(uint32_t seed) { State().randomState = seed; }

int GameRand() {
  uint32_t& state = State().randomState;
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

uint32_t GameRandState() { return State().randomState; }

uint32_t BoardImageOfKind(int32_t kind) {
  const CBoard& board = State().board;
  if (kind < 0 || kind >= kTileKindCount) return 0;
  if (board.tileImages == nullptr) return GameImages().tiles[0][kind];
  return board.tileImages[kind];
}

void ResetBoard(bool small) {
  CBoard& board = State().board;
  const BoardGeometry& g = kGeometry[small ? 1 : 0];
  board.columns = g.columns;
  board.rows = g.rows;
  board.tileSize = g.tileSize;
  board.left = g.left;
  board.top = g.top;
  board.right = g.left + g.columns * g.tileSize;
  board.bottom = g.top + g.rows * g.tileSize;
  board.moveThreshold = g.moveThreshold;
  GameImagesBuild();
  const GameImageTables& images = GameImages();
  int size = small ? 1 : 0;
  board.tileImages = images.tiles[size];
  board.dyingImages = images.dying[size];
  board.markImages = images.marks[size];
  board.tile3dImages = images.tiles3d[size];
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      BoardCell& cell = BoardCellAt(i, j);
      cell.kind = Empty;
      cell.image = board.tileImages[Empty];
      cell.dyingCounter = 0;
      cell.fallOffset = 0;
      cell.wobbleX = 0.0f;
      cell.wobbleY = 0.0f;
      cell.falling = 0;
    }
  }
  for (int j = 0; j < board.rows; ++j) board.rowOffsets[j] = 0;
  for (int i = 0; i < board.columns; ++i) board.columnOffsets[i] = 0;
  board.dying = 0;
}

bool ClearBoard() {
  CBoard& board = State().board;
  bool onlyStatic = true;
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      BoardCell& cell = BoardCellAt(i, j);
      if (cell.kind == Empty) continue;
      if (cell.kind != StaticBlock) onlyStatic = false;
      cell.kind = Empty;
      cell.image = BoardImageOfKind(Empty);
      cell.dyingCounter = 1;
    }
  }
  return onlyStatic;
}

void SeedTablesFill() {
  // NOTE: the four tables are filled interleaved, four draws per level, so entry 0 of each table
  // is one of the first four values after seeding with 1.
  GameSrand(1);
  for (int i = 0; i < 36; ++i) {
    for (int table = 0; table < 4; ++table) {
      State().seedTables[table][i] = static_cast<uint32_t>(GameRand());
    }
  }
}

void RandomBoardsSeedFrom(uint32_t first) {
  State().seedingOn = true;
  State().nextSeed = first;
}

void RandomBoardSeedTake() {
  BoardModuleState& s = State();
  if (s.seedingOn) {
    GameSrand(s.nextSeed);
    // An odd step far from 1: the first draws of two neighbouring seeds would be alike.
    s.nextSeed += 0x9E3779B9u;
  }
  s.boardSeeded = true;
  s.boardSeed = s.randomState;
}

void RandomBoardSeedKeep() {
  BoardModuleState& s = State();
  s.boardSeeded = true;
  s.boardSeed = s.randomState;
}

bool RandomBoardSeed(uint32_t* seed) {
  if (seed) *seed = State().boardSeed;
  return State().boardSeeded;
}

uint32_t SeedTableEntry(int combination, int level) {
  if (combination < 0 || combination > 3 || level < 0 || level > 35) return 0;
  return State().seedTables[combination][level];
}

void GameSetDataFolder(const char* folder) {
  std::string value = folder ? folder : "";
  if (!value.empty() && value.back() != '/') value += '/';
  State().dataFolder = value;
}

const char* GameDataFolder() { return State().dataFolder.c_str(); }

void LoadLevel(int32_t n) {
  CBoard& board = State().board;
  GameState& game = GameGet();
  ClearBoard();
  ResetLevelState();
  // NOTE: a prepared level is designed, solved and rated with gravity down at its start. Gravity
  // turned by the level before (or by the try before a retry) would carry over and could leave
  // the level beyond reach, so every target level starts with gravity down.
  if (GameHasTarget()) SetGravity(0);
  game.level = n;
  int combination = GameCombination();
  bool small = GameIsSmall();
  GameStateRecord& record = ProgressRecord();
  HighScoreTables& scores = ProgressHighScores();
  game.levelName = nullptr;
  if (GameHasTarget()) {
    int group = n / 12;
    bool groupValid = group >= 0 && group < 3;
    // NOTE: a saved furthest level outside 0..35 (a damaged file) names no level; it is not
    // resumed but replaced by the level asked for.
    int32_t furthest = record.furthestLevel[combination];
    bool furthestValid = furthest >= 0 && furthest < 36;
    if (groupValid && record.groupCompleted[combination][group] == 0) {
      if (furthestValid && furthest > n) {
        game.level = record.furthestLevel[combination];
      } else {
        record.furthestLevel[combination] = n;
      }
    }
    // A level outside 0..35 (asked for by a caller) has no seed, no high score and no name.
    GameSrand(SeedTableEntry(combination, game.level));
    bool inRange = game.level >= 0 && game.level < 36;
    game.levelHighScore = inRange ? scores.level[combination][game.level] : 0;
    game.levelName = inRange ? ProgressLevelName(game.level + (small ? 36 : 0)) : nullptr;
  } else {
    game.levelHighScore = GameIsTimed() ? scores.timed : scores.relaxed;
  }
  char text[32];
  if (GameHasTarget()) {
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(game.level) + 1);
    HudSetText(8, text);
  } else {
    HudSetText(8, "");
  }
  game.target = 0;
  HudSetText(4, "");
  board.fillCount = board.rows * board.columns;
  if (GameHasTarget()) {
    std::string path = std::string(GameDataFolder()) + LevelFileName(game.level, small);
    BoardCell loaded[kBoardCells];
    std::memcpy(loaded, board.cells, sizeof loaded);
    int records = LevelFileRead(path.c_str(), loaded);
    if (records >= 0) {
      std::memcpy(board.cells, loaded, sizeof loaded);
      for (int i = 0; i < board.columns; ++i) {
        for (int j = 0; j < board.rows; ++j) {
          BoardCell& cell = BoardCellAt(i, j);
          // NOTE: a kind outside 0..13 in a damaged file would index past every table; it
          // becomes an empty cell.
          if (cell.kind < 0 || cell.kind >= kTileKindCount) cell.kind = Empty;
          if (cell.dyingCounter < 0 || cell.dyingCounter > 12) cell.dyingCounter = 0;
          cell.image = BoardImageOfKind(cell.kind);
          // NOTE: the animation words come from the file as well. A fall offset outside one
          // tile would keep a tile falling for billions of frames, and offsets, places and
          // wobbles near the ends of their ranges (or not numbers at all) overflow the
          // drawing's arithmetic; such values start at rest instead.
          if (cell.fallOffset < 0 || cell.fallOffset > board.tileSize) cell.fallOffset = 0;
          if (cell.x < -kPlaceLimit || cell.x > kPlaceLimit) cell.x = 0;
          if (cell.y < -kPlaceLimit || cell.y > kPlaceLimit) cell.y = 0;
          if (!(std::fabs(cell.wobbleX) <= kWobbleLimit)) cell.wobbleX = 0.0f;
          if (!(std::fabs(cell.wobbleY) <= kWobbleLimit)) cell.wobbleY = 0.0f;
        }
      }
      board.fillCount = 0;
    }
  }
  std::snprintf(text, sizeof text, "%08d", game.levelHighScore);
  HudSetText(32, text);
}
