// libFuzzer target: the fixed-size records (level cells, the game state record) decoded from any
// bytes and encoded back to the same bytes.
#include <cstdint>
#include <cstring>

#include "game/level_file.h"
#include "game/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameStateRecord record{};
  ProgressRecordDecode(data, size, record);
  uint8_t bytes[388];
  ProgressRecordEncode(record, bytes);
  if (std::memcmp(bytes, data, size < 388 ? size : 388) != 0) __builtin_trap();
  for (size_t at = 0; at + kLevelRecordBytes <= size; at += kLevelRecordBytes) {
    BoardCell cell;
    LevelRecordDecode(data + at, cell);
    uint8_t back[kLevelRecordBytes];
    LevelRecordEncode(cell, back);
    // Floats keep their bits too (NaNs included): the record is stored word for word.
    if (std::memcmp(back, data + at, kLevelRecordBytes) != 0) __builtin_trap();
  }
  return 0;
}
