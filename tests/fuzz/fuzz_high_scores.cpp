// libFuzzer target: the high-score file and the game state record of a later run, read at
// start-up and by the game screen, and written back.
#include "game/board.h"
#include "game/progress.h"
#include "platform/user_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("high_scores");
  // The first half is the record, the rest the high scores: both readers see short, long and
  // odd-sized files.
  size_t half = size / 2;
  FuzzPut(folder + "resources/gamestate.dat", data, half);
  FuzzPut(folder + "resources/hiscoreuser.dat", data + half, size - half);
  GameSetDataFolder(folder.c_str());
  UserFilesReset();
  ProgressLoadSettings(false);
  ProgressReadHighScores();
  for (int32_t level : ProgressRecord().furthestLevel) {
    if (level < 0 || level > 35) __builtin_trap();
  }
  ProgressMarkHighScoresChanged();
  if (!ProgressSave(true, true, true, true)) __builtin_trap();
  return 0;
}
