// Level files "resources/%02d_%d.dat": 256 cell records of eleven little-endian 32-bit words, in
// cell-store order (element column * 16 + row). The one reader and the one writer of the format,
// shared by the game, the tools and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/board.h"

constexpr size_t kLevelRecordBytes = 44;
constexpr size_t kLevelFileBytes = kLevelRecordBytes * kBoardCells;  // 11264

// "resources/NN_B.dat" for level n (0..35; the name holds n + 1) and the board size.
std::string LevelFileName(int32_t level, bool small);
// One record from / to its 44 little-endian bytes (the image word is kept as stored).
void LevelRecordDecode(const uint8_t* bytes, BoardCell& cell);
void LevelRecordEncode(const BoardCell& cell, uint8_t* bytes);
// Reads up to 256 whole records into cells[0..]; returns the number read, or -1 when the file
// does not open. Cells past the last whole record are left as they are.
int LevelFileRead(const char* path, BoardCell* cells);
// Writes all 256 records (atomically); false when the file could not be written.
bool LevelFileWrite(const char* path, const BoardCell* cells);
