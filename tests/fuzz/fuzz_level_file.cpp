// libFuzzer target: a prepared level file loaded into the board of a target-score game, then
// played out by the rules (falls, matches, fills) until the board rests or 300 frames pass.
#include "game/board.h"
#include "game/board_input.h"
#include "game/gravity.h"
#include "game/level_file.h"
#include "game/match.h"
#include "game/moves.h"
#include "game/progress.h"
#include "game/rules.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("level_file");
  bool small = size > 0 && (data[0] & 1) != 0;
  FuzzPut(folder + LevelFileName(0, small), data, size);
  GameSetDataFolder(folder.c_str());
  // A new player every input, whatever the one before saved.
  ProgressLoadSettings(true);
  ProgressFirstRunDefaults(ProgressRecord());
  ProgressReadHighScores();
  ProgressHighScores() = HighScoreTables{};
  GameGet() = GameState{};
  GameGet().timer = 1.0f;
  GameGet().timerRate = 2.0f;
  GameGet().retries = 2;
  // Target score, untimed, on the board size the first byte picks.
  GameGet().type = kGameTypeTarget | (small ? kGameTypeSmall : 0);
  MatchReset();
  DragReset();
  BoardInputReset();
  FillReset();
  ResetBoard(small);
  LoadLevel(0);
  for (int frame = 0; frame < 300; ++frame) {
    if (GameStepFrame(16)) break;
  }
  return 0;
}
