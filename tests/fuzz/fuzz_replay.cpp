// libFuzzer target: a replay file read, written again and read back the same; a short one played
// through the rules engine (from a scratch game folder without level files).
#include <string>

#include "game/board.h"
#include "game/replay.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("replay");
  GameSetDataFolder(folder.c_str());
  Replay replay;
  std::string error;
  if (!ReplayParse(std::string(reinterpret_cast<const char*>(data), size), &replay, &error)) {
    if (error.empty()) __builtin_trap();  // every refusal says why
    return 0;
  }
  Replay again;
  if (!ReplayParse(ReplayText(replay), &again, &error)) __builtin_trap();
  if (ReplayText(again) != ReplayText(replay)) __builtin_trap();
  if (replay.frames <= 3000) {
    int32_t score = 0;
    ReplayPlay(replay, &score, &error);
  }
  return 0;
}
