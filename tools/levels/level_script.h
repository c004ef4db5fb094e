// Harness input scripts from stored solutions: one drag per move (or, for play without a mouse,
// the board cursor's keys or pad buttons), each followed by a wait long enough for the board to
// rest (found by replaying the solution through the real rules first).
#pragma once

#include <string>

// How the moves are made: drags of the mouse; the keyboard (arrows move the board cursor, Space
// held with an arrow moves its line); the gamepad (d-pad and A the same way).
enum LevelScriptInput { LEVEL_INPUT_MOUSE, LEVEL_INPUT_KEYS, LEVEL_INPUT_PAD };

// The prelude (the clicks that lead to the level start card and start the level) comes first.
// false with a message when the solution is missing or does not complete its level.
bool LevelScriptMake(const std::string& sources, const std::string& gameFolder, int level,
                     bool small, bool allClear, const std::string& prelude, std::string& script,
                     std::string& error, LevelScriptInput input = LEVEL_INPUT_MOUSE);
