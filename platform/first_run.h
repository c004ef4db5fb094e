// The per-machine first-run marker: an empty file under $XDG_CONFIG_HOME/<program>/ (default
// ~/.config/<program>/, <program> the folder of platform/program_names.h) in place of a registry
// key. Its creation marks the first run.
#pragma once

#include <string>

enum FirstRunResult {
  FIRST_RUN_FAILED = -1,  // neither opened nor created: counts as a later run
  FIRST_RUN_LATER = 0,    // the marker was already there
  FIRST_RUN_CREATED = 1,  // created now: this is the first run
};

FirstRunResult FirstRunMarkerOpenOrCreate();
const char* FirstRunMarkerPath(); // for messages and tests

// The per-user configuration folder, $XDG_CONFIG_HOME/<program> or ~/.config/<program> ("" when
// neither variable names a place), and the making of it with every missing parent.
std::string ConfigFolderPath();
bool ConfigFolderMake();
