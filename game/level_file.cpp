// Level file reader and writer: 44-byte little-endian records, whatever the host's byte order.
// Depends on: platform/files.h (FileReadAll, FileWriteAtomic).
#include "game/level_file.h"

#include <cstdio>   // snprintf
#include <cstring>  // memcpy
#include <vector>

#include "app/engine.h"

namespace {
// The lowest byte comes first: 2C 01 00 00 reads as 0x12C, 300. Each byte is widened to unsigned
// before its shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t ReadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void WriteWord(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}
float WordToFloat(uint32_t word) {
  float value;
  // Copies the bit pattern, not the numeric value; reading the word through a float pointer would
  // break the aliasing rules.
  std::memcpy(&value, &word, sizeof value);
  return value;
}
uint32_t FloatToWord(float value) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}
}  // namespace

std::string LevelFileName(int32_t level, bool small) {
  char name[64];
  // Levels count from 0 but file names from 1: level 0 on the normal board gives
  // "resources/01_0.dat", level 9 on the small one "resources/10_1.dat". Widening before the + 1
  // keeps the largest int32_t from overflowing.
  std::snprintf(name, sizeof name, "resources/%02lld_%d.dat", static_cast<long long>(level) + 1,
                small ? 1 : 0);
  return name;
}

void LevelRecordDecode(const uint8_t* b, BoardCell& cell) {
  cell.kind = static_cast<int32_t>(ReadWord(b + 0));
  cell.dyingCounter = static_cast<int32_t>(ReadWord(b + 4));
  cell.image = ReadWord(b + 8);
  cell.x = static_cast<int32_t>(ReadWord(b + 12));
  cell.y = static_cast<int32_t>(ReadWord(b + 16));
  cell.mark = static_cast<int32_t>(ReadWord(b + 20));
  cell.reserved = ReadWord(b + 24);
  cell.fallOffset = static_cast<int32_t>(ReadWord(b + 28));
  cell.wobbleX = WordToFloat(ReadWord(b + 32));
  cell.wobbleY = WordToFloat(ReadWord(b + 36));
  cell.falling = ReadWord(b + 40);
}

// Offsets and field order must match LevelRecordDecode. Going field by field keeps padding in
// BoardCell out of the file.
void LevelRecordEncode(const BoardCell& cell, uint8_t* b) {
  WriteWord(b + 0, static_cast<uint32_t>(cell.kind));
  WriteWord(b + 4, static_cast<uint32_t>(cell.dyingCounter));
  WriteWord(b + 8, cell.image);
  WriteWord(b + 12, static_cast<uint32_t>(cell.x));
  WriteWord(b + 16, static_cast<uint32_t>(cell.y));
  WriteWord(b + 20, static_cast<uint32_t>(cell.mark));
  WriteWord(b + 24, cell.reserved);
  WriteWord(b + 28, static_cast<uint32_t>(cell.fallOffset));
  WriteWord(b + 32, FloatToWord(cell.wobbleX));
  WriteWord(b + 36, FloatToWord(cell.wobbleY));
  WriteWord(b + 40, cell.falling);
}

// Returns the number of whole records decoded, or -1 when the read fails. Cells past that count
// keep their old contents.
int LevelFileRead(const char* path, BoardCell* cells) {
  std::vector<uint8_t> bytes;
  // Records past the board's cells are never used: they are not read either.
  if (!FileReadStart(path, bytes, size_t(kBoardCells) * kLevelRecordBytes)) return -1;
  // A trailing partial record is dropped: 100 bytes give 2 records and 12 ignored bytes.
  size_t records = bytes.size() / kLevelRecordBytes;
  if (records > static_cast<size_t>(kBoardCells)) records = kBoardCells;
  for (size_t i = 0; i < records; ++i) {
    LevelRecordDecode(bytes.data() + i * kLevelRecordBytes, cells[i]);
  }
  return static_cast<int>(records);
}

// Reads kBoardCells entries from cells, so a smaller board still needs the full array.
bool LevelFileWrite(const char* path, const BoardCell* cells) {
  std::vector<uint8_t> bytes(kLevelFileBytes);
  for (int i = 0; i < kBoardCells; ++i) {
    LevelRecordEncode(cells[i], bytes.data() + i * kLevelRecordBytes);
  }
  return FileWriteAtomic(path, bytes.data(), bytes.size());
}
