// The game's sounds, played by name through the sound registry. A short log of the names played
// lets tests see what the rules asked for.
#pragma once

#include <string>
#include <vector>

void GameSound(const char* name);
const std::vector<std::string>& GameSoundLog();
void GameSoundLogClear();
