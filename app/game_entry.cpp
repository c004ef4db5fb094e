// The registered game. Depends on: app/game_entry.h, platform/program_names.h.
#include "app/game_entry.h"

#include "platform/program_names.h"

namespace {
// What the engine runs with no game: its own name, no screens, no files, no steps.
const GameEntryPoints kNoGame = {"Vexel", "vexel", "", nullptr, nullptr,
                                 nullptr, 0, nullptr, 0, 0,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const GameEntryPoints* g_game = nullptr;
}  // namespace

void GameRegister(const GameEntryPoints* game) {
  g_game = game;
  const GameEntryPoints& named = GameRegistered();
  ProgramNamesSet({named.program, named.name, named.debugVariable, named.cannotSave});
}

const GameEntryPoints& GameRegistered() { return g_game != nullptr ? *g_game : kNoGame; }
