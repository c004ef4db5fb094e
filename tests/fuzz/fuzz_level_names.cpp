// libFuzzer target: the level names file read line by line into its 72 quoted names.
#include <cstring>

#include "game/board.h"
#include "game/progress.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("level_names");
  FuzzPut(folder + "resources/levelnames.txt", data, size);
  GameSetDataFolder(folder.c_str());
  ProgressReadLevelNames();
  for (int index = 0; index < kLevelNameCount; ++index) {
    const char* name = ProgressLevelName(index);
    if (name == nullptr) continue;
    size_t length = std::strlen(name);
    // Every stored name is quoted and fits its 256 bytes.
    if (length < 2 || length >= static_cast<size_t>(kLevelNameBytes)) __builtin_trap();
    if (name[0] != '"' || name[length - 1] != '"') __builtin_trap();
  }
  ProgressFreeLevelNames();
  return 0;
}
