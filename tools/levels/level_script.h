// Harness input scripts from stored solutions: one drag per move, each followed by a wait long
// enough for the board to rest (found by replaying the solution through the real rules first).
#pragma once

#include <string>

// The prelude (the clicks that lead to the level start card and start the level) comes first.
// false with a message when the solution is missing or does not complete its level.
bool LevelScriptMake(const std::string& sources, const std::string& gameFolder, int level,
                     bool small, bool allClear, const std::string& prelude, std::string& script,
                     std::string& error);
