// The game's own options, handled before the engine starts: `--daily YYYY-MM-DD` (taken out of
// the command line the engine reads), `--replay FILE --verify` (with or without --headless),
// which plays the replay through the rules engine and exits, and `--replay FILE`, read and
// checked here and then watched on the game screen.
// Depends on: game/replay.h, game/board.h (the game folder), program/tumbrix.h.
#include <unistd.h>  // readlink

#include <cstdio>
#include <cstring>
#include <string>

#include "game/board.h"
#include "game/daily.h"
#include "game/replay.h"
#include "game/replay_watch.h"
#include "program/tumbrix.h"

namespace {
// The game folder: --data DIR, else the executable's own folder.
std::string GameFolder(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0) return argv[i + 1];
  }
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  path[length] = '\0';
  std::string folder(path);
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}
}  // namespace

bool TumbrixDailyOption(int* argc, char** argv, int* exitCode) {
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strcmp(argv[i], "--daily") != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    if (i + 1 >= *argc || !DailySetDate(argv[i + 1])) {
      std::fprintf(stderr, "tumbrix2: --daily needs a date YYYY-MM-DD\n");
      *exitCode = 2;
      return true;
    }
    DailyStartAtEntry(true);
    ++i;
  }
  *argc = kept;
  argv[kept] = nullptr;
  return false;
}

bool TumbrixReplayCommand(int* argc, char** argv, int* exitCode) {
  const char* replay = nullptr;
  bool verify = false;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strcmp(argv[i], "--verify") == 0) verify = true;
    if (std::strcmp(argv[i], "--replay") == 0) {
      if (i + 1 >= *argc) {
        std::fprintf(stderr, "tumbrix2: --replay needs a file\n");
        *exitCode = 2;
        return true;
      }
      replay = argv[++i];
      continue;
    }
    argv[kept++] = argv[i];
  }
  if (!verify) {
    if (replay == nullptr) return false;
    // Watched in the game's window: the file is read and checked before the engine starts, and
    // the engine's command line goes on without it.
    if (!ReplayWatchLoad(replay)) {
      *exitCode = 1;
      return true;
    }
    *argc = kept;
    argv[kept] = nullptr;
    return false;
  }
  if (replay == nullptr) {
    std::fprintf(stderr, "tumbrix2: --verify goes with --replay FILE\n");
    *exitCode = 2;
    return true;
  }
  GameSetDataFolder(GameFolder(kept, argv).c_str());
  *exitCode = ReplayVerifyFile(replay);
  return true;
}
