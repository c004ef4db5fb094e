// level_build: turns the level sources into the game's level files and level names.
//   level_build <source folder> <resources folder>
// Reads NN_B.level for levels 1 to 36 of the normal (B = 0) and the small (B = 1) board, writes
// resources/NN_B.dat (256 records) for each and resources/levelnames.txt (the 36 normal-board
// names, then the 36 small-board names). Any faulty source stops the build with its message.
#include <cstdio>
#include <string>

#include "game/level_file.h"
#include "level_text.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: level_build <source folder> <resources folder>\n");
    return 2;
  }
  const std::string sources = argv[1], resources = argv[2];
  std::string names =
      "# Level names: levels 1 to 36 of the normal board, then levels 1 to 36 of the small board.\n"
      "# Generated from the level sources; edit those instead.\n";
  for (int small = 0; small < 2; ++small) {
    for (int level = 0; level < kLevelsPerBoard; ++level) {
      std::string stem = LevelStem(level, small != 0);
      LevelSource source;
      std::string error;
      if (!LevelSourceRead(sources + "/" + stem + ".level", small != 0, source, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      BoardCell cells[kBoardCells];
      LevelSourceToCells(source, cells);
      std::string path = resources + "/" + stem + ".dat";
      if (!LevelFileWrite(path.c_str(), cells)) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return 1;
      }
      names += source.name + "\n";
    }
  }
  std::string path = resources + "/levelnames.txt";
  if (!FileWriteAtomic(path.c_str(), names.data(), names.size())) {
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    return 1;
  }
  return 0;
}
