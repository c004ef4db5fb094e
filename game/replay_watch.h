// Watching a replay: `--replay FILE` without --verify plays the file's game on the real game
// screen, at the speed it was played, with its drawing and sounds. The board takes its input from
// the replay; each frame's rules get the recorded frame milliseconds and clock. Space pauses and
// goes on, Right runs ahead (to the next move, at most a few seconds), Escape leaves. Nothing is
// recorded or saved while a replay is watched: its end shows the board with the final score in
// place of the result page.
//   ReplayWatchLoad     reads and checks the file before the engine starts (the messages and
//                       exit code of --verify)
//   ReplayWatching      a replay is to be watched in this run (the title and the game screen ask)
//   ReplayWatchBegin    the game screen came up: the replay's board is dealt
//   ReplayWatchUpdate   the game screen's frame: the keys, then the frames due by the clock
//   ReplayWatchEnd      the game screen goes
// Depends on: game/replay, game/rules, game/board_input (the score's follow), app/engine.h.
#pragma once

#include <string>

bool ReplayWatchLoad(const char* path);
bool ReplayWatching();
void ReplayWatchBegin();
void ReplayWatchUpdate();
// The frame last played had a page over the board when it was recorded, or the replay is paused
// or over: the board is drawn as under a page.
bool ReplayWatchBoardCovered();
bool ReplayWatchStill();
void ReplayWatchEnd();
