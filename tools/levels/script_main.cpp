// level_script: turns a stored solution into a harness input script, one drag per move.
//   level_script [--allclear] [--keys | --pad] [--prelude FILE] <source folder> <game folder> NN_B
// The prelude (the clicks that lead to the level's start card and start it) is copied in front of
// the moves; the script goes to standard output. A solution that does not complete its level is
// refused (exit 1).
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "level_script.h"
#include "level_text.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  bool allClear = false;
  LevelScriptInput input = LEVEL_INPUT_MOUSE;
  std::string preludePath;
  std::vector<std::string> args;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    if (arg == "--allclear") {
      allClear = true;
    } else if (arg == "--keys") {
      input = LEVEL_INPUT_KEYS;
    } else if (arg == "--pad") {
      input = LEVEL_INPUT_PAD;
    } else if (arg == "--prelude" && a + 1 < argc) {
      preludePath = argv[++a];
    } else {
      args.push_back(arg);
    }
  }
  int number = 0, board = 0;
  if (args.size() != 3 || std::sscanf(args[2].c_str(), "%d_%d", &number, &board) != 2 ||
      number < 1 || number > kLevelsPerBoard || board < 0 || board > 1) {
    std::fprintf(stderr,
                 "usage: level_script [--allclear] [--keys | --pad] [--prelude FILE] <sources> <game folder> "
                 "NN_B\n");
    return 2;
  }
  std::string prelude;
  if (!preludePath.empty()) {
    std::vector<uint8_t> bytes;
    if (!FileReadAll(preludePath.c_str(), bytes)) {
      std::fprintf(stderr, "%s: cannot be read\n", preludePath.c_str());
      return 1;
    }
    prelude.assign(bytes.begin(), bytes.end());
  }
  std::string script, error;
  if (!LevelScriptMake(args[0], args[1], number - 1, board == 1, allClear, prelude, script,
                       error, input)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::cout << script;
  return 0;
}
