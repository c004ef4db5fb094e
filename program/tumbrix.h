// Tumbrix 2 as the engine runs it: its table of entry points (app/game_entry.h) and the one call
// that registers it, made by main() before the engine starts (and by tests of the whole game).
#pragma once

struct GameEntryPoints;

const GameEntryPoints& TumbrixGame();
void TumbrixRegister();  // GameRegister(TumbrixGame())
// `--replay FILE --verify`: true when the command line asks for it, with the exit code to give.
// `--replay FILE` alone: the file is read and checked (true with exit code 1 when it is no good),
// then taken out of argv to be watched on the game screen.
bool TumbrixReplayCommand(int* argc, char** argv, int* exitCode);
// `--daily YYYY-MM-DD`: taken out of argv; true (with the exit code) when its date is not one.
bool TumbrixDailyOption(int* argc, char** argv, int* exitCode);
