// Plays a prepared level through the rules engine: the level is loaded from its level file as a
// target-score game, started as the level start card starts it, and every move is the engine's
// move (the line held a cell that way, then let go), followed by frames of the game at a fixed
// frame time until the board rests or the level ends. Shared by the solver, the meter, the script
// maker and the tests.
//
//   PlayBegin     a fresh untimed target-score game at level n of a board size, from a game folder
//   PlayMove      one move and the frames after it
//   PlaySave / PlayRestore   the whole game state, for trying moves from one position
#pragma once

#include <cstdint>
#include <memory>

#include "game/rules_engine.h"
#include "level_text.h"

// The frame time of the game under the harness's virtual clock of 16 ms per frame: the main loop's
// smoothed frame time settles at 15.
constexpr uint32_t kPlayFrameMs = 15;

struct PlayStatus {
  bool ended;       // the level has ended (a result screen was pushed)
  bool completed;   // ... with the target reached
  bool allClear;    // ... with only static blocks left
  int32_t score;    // the score before the all-clear doubling
  int32_t target;
  int64_t frames;   // frames run since PlayBegin (the level start included)
};

// gameFolder holds resources/NN_B.dat; the level is played from a private copy of that file, so
// the saves of a finished level never reach gameFolder. false when the level file does not open. Every frame runs
// frameMs milliseconds.
bool PlayBegin(const char* gameFolder, int level, bool small, uint32_t frameMs = kPlayFrameMs);
// false when the level had already ended (nothing is played then).
bool PlayMove(const LevelMove& move);
const PlayStatus& PlayGetStatus();
// The rules engine's move of a stored move (one cell, held one frame).
Move PlayMoveOf(const LevelMove& move);
// Frames the last PlayMove ran (the move's own frame included), and the frame time.
int PlayLastMoveFrames();
uint32_t PlayFrameMs();

struct PlaySnapshot;
struct PlaySnapshotDeleter {
  void operator()(PlaySnapshot* snapshot) const;
};
using PlaySnapshotPtr = std::unique_ptr<PlaySnapshot, PlaySnapshotDeleter>;
PlaySnapshotPtr PlaySave();
void PlayRestore(const PlaySnapshot& snapshot);
