// The names the game registers (program/tumbrix.cpp), for the engine's own tests that check the
// game's folders, catalogs and notices on the engine alone: such a test names its program as the
// game does, in its fixture, before it looks at a path.
#pragma once

#include "platform/program_names.h"

inline const ProgramNames kGameNames = {"tumbrix2", "Tumbrix 2", "TUMBRIX_DEBUG",
                                        "Tumbrix 2 cannot save its files:"};
