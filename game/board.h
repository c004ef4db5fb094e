// The board: one process-wide CBoard of up to 16 x 16 cells (column-major), the tile kinds, the
// game's random generator, the level seed tables, the image tables and the level files.
// Depends on: game/images.h (image ids), game/level_file.h (the 44-byte record reader/writer).
//
//   GameSrand / GameRand  the runtime library's generator: state * 214013 + 2531011
//   BoardGet              the one board
//   BoardCellAt           cell (column, row) = element column * 16 + row
//   ResetBoard            geometry of the normal or small board; every cell in play Empty
//   ClearBoard            wipe the cells in play; true when only static blocks were removed
//   LoadLevel             set up level n of the current game type
//   BoardImageOfKind      the image of a kind from the current tile table
//   SeedTablesFill        the four tables of 36 level seeds (seeded with 1)
//   RandomBoardsSeedFrom  each random board from a seed of its own, the first one given
//   RandomBoardSeedTake   a random board begins: its seed (taken or as the generator stands)
#pragma once

#include <cstdint>

// Tile codes as stored in cells and level files.
enum TileKind : int32_t {
  Annoyed = 0,
  AngerBuild = 1,
  VeryAngry = 2,
  Sad = 3,
  Envy = 4,
  Confused = 5,
  Happy = 6,
  GravityDown = 7,
  GravityLeft = 8,
  GravityUp = 9,
  GravityRight = 10,
  Wildcard = 11,
  StaticBlock = 12,
  Empty = 13,
};

constexpr int kTileKindCount = 14;
constexpr int kOrdinaryKindCount = 7;  // the emotions, codes 0 to 6
constexpr int kBoardStore = 16;        // the cell store is 16 x 16
constexpr int kBoardCells = kBoardStore * kBoardStore;

// One cell; also the level-file record (eleven little-endian 32-bit words).
// NOTE: the image word holds a 32-bit image id (game/images.h), not a pointer: pointers are 64
// bits wide here and the record must stay 44 bytes. The id resolves to a bitmap handle.
struct BoardCell {
  int32_t kind;          // TileKind
  int32_t dyingCounter;  // 0 alive; 12..1 while dying
  uint32_t image;        // image id of the kind (recomputed, never taken from a file)
  int32_t x;             // screen position where the tile was last drawn
  int32_t y;
  int32_t mark;          // 2 no combo, 1 part of a combo of the last match pass
  uint32_t reserved;     // written 0 by the random fill, read by nothing
  int32_t fallOffset;    // pixels travelled towards the next cell in the gravity direction
  float wobbleX;         // tilt of the 3D tile set
  float wobbleY;
  uint32_t falling;      // 1 while moving towards the next cell
};
static_assert(sizeof(BoardCell) == 44, "BoardCell is the 44-byte level-file record");

struct CBoard {
  BoardCell cells[kBoardCells];  // element column * 16 + row
  int32_t columns;
  int32_t rows;
  int32_t tileSize;
  int32_t left, top, right, bottom;
  int32_t moveThreshold;
  int32_t rowOffsets[kBoardStore];
  int32_t columnOffsets[kBoardStore];
  uint32_t gravity;     // 0 down, 1 left, 2 up, 3 right
  uint32_t dying;       // set while any tile is dying
  int32_t fillCount;    // tiles still to be placed by the random fill
  // Image tables of the board size (ids, game/images.h).
  const uint32_t* tileImages;          // [14]
  const uint32_t* dyingImages;         // [13], indexed by the dying counter
  const uint32_t* markImages;          // [2]: 0 cross, 1 tick
  const uint32_t (*tile3dImages)[16];  // [14][16], frames 0..9
};

CBoard& BoardGet();
BoardCell& BoardCellAt(int column, int row);

// The game's random generator (process-wide).
void GameSrand(uint32_t seed);
int GameRand();  // 0..32767
uint32_t GameRandState();

void ResetBoard(bool small);
bool ClearBoard();
void LoadLevel(int32_t n);
uint32_t BoardImageOfKind(int32_t kind);

// Level seed tables, by combination (0 normal untimed, 1 small untimed, 2 normal timed, 3 small
// timed; the game type's two low bits).
void SeedTablesFill();
uint32_t SeedTableEntry(int combination, int level);

// Seeds of the random boards a player starts (not the idle board's, not a level's). By default a
// random board goes on from the generator as it stands (seeded with 1 at start-up, so a run
// without seeds repeats itself); after RandomBoardsSeedFrom each one starts the generator from a
// seed of its own: the first from `first`, each later one from the one before plus a fixed step.
// RandomBoardSeedTake is called as a random board begins; RandomBoardSeed is the value the
// generator stood at as the board in play began (what RandomBoardsSeedFrom takes to start that
// board again), and false before any random board.
void RandomBoardsSeedFrom(uint32_t first);
void RandomBoardSeedTake();
// A random board begins from the generator as it was set by hand (the daily board's seed): the
// seeds of the other boards go on as they were.
void RandomBoardSeedKeep();
bool RandomBoardSeed(uint32_t* seed);

// Folder prefix of the game's data files ("" = the working directory, the game folder). Tests and
// tools point it elsewhere; it ends with '/' when not empty.
void GameSetDataFolder(const char* folder);
const char* GameDataFolder();
