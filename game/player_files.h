// The player's own text files beside the saves (resources/ of a writable game folder, else the
// player's data folder): the statistics (stats.ini) and the score tables (scores.ini). Both are
// plain key=value text (platform/key_value.h), written through a temporary renamed into place,
// unknown keys and lines kept. A missing or damaged file (or value) starts from zero; a file that
// is there but cannot be read, or is far too large to be ours, is left alone: nothing is written
// over it in this run.
//   PlayerFileLoad   reads one file into its text; false when it must not be written this run
//   PlayerFileSave   writes the text back (false when it failed or is not to be written)
#pragma once

#include "app/engine.h"

struct PlayerFile {
  const char* name;    // "stats.ini"
  KeyValueText text;
  bool writable = true;
};

bool PlayerFileLoad(PlayerFile* file);
bool PlayerFileSave(const PlayerFile& file);
