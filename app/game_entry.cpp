// The registered game: the table's check, the engine's copy of it and the names it gives the
// lower layers.
#include "app/game_entry.h"

#include <cstdio>   // fprintf
#include <cstdlib>  // abort
#include <cstring>  // strchr
#include <set>

#include "app/screen.h"
#include "platform/program_names.h"

namespace {
// What the engine runs with no game: its own name, no screens, no files, no steps.
GameEntryPoints NoGame() {
  GameEntryPoints none;
  none.name = "Vexel";
  none.program = "vexel";
  none.version = "";
  return none;
}

// NOTE: constant-initialised (no constructor runs), so that a registration made by another
// file's static object before this file's turn is not wiped out.
struct GameEntryState {
  bool registered = false;
  GameEntryPoints game;
};
GameEntryState g_entry;

bool Empty(const char* text) { return text == nullptr || text[0] == '\0'; }

// The program's name becomes folder and file names: nothing that leaves the folder or hides it.
bool IsProgramName(const char* program) {
  if (program[0] == '.') return false;
  for (const char* c = program; *c != '\0'; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                       (*c >= '0' && *c <= '9') || std::strchr("-_.", *c) != nullptr;
    if (!plain) return false;
  }
  return true;
}
}  // namespace

bool GameScreenIdIsReserved(int id) { return id <= 0 || id == SCREEN_MESSAGE; }

std::string GameEntryProblem(const GameEntryPoints& game) {
  if (Empty(game.name)) return "no name";
  if (Empty(game.program)) return "no program name";
  if (!IsProgramName(game.program)) {
    return std::string("the program name \"") + game.program +
           "\" is not made of letters, digits, '-', '_' and '.' (nor starts with '.')";
  }
  if (Empty(game.version)) return "no version";
  if (game.requiredFileCount < 0 || (game.requiredFileCount > 0 && game.requiredFiles == nullptr)) {
    return "the list of required files does not match its count";
  }
  for (int i = 0; i < game.requiredFileCount; ++i) {
    if (Empty(game.requiredFiles[i])) return "required file " + std::to_string(i) + " is empty";
  }
  if (game.screenCount <= 0 || game.screens == nullptr) return "no screen table";
  std::set<int> ids;
  for (int i = 0; i < game.screenCount; ++i) {
    const GameScreenEntry& entry = game.screens[i];
    const std::string which = "screen id " + std::to_string(entry.id);
    if (GameScreenIdIsReserved(entry.id)) return which + " is reserved for the engine";
    if (!ids.insert(entry.id).second) return which + " is in the table twice";
    if (entry.create == nullptr) return which + " has no constructor";
  }
  if (ids.count(game.firstScreen) == 0) {
    return "the first screen " + std::to_string(game.firstScreen) + " is not in the table";
  }
  return std::string();
}

void GameRegister(const GameEntryPoints& game) {
  const std::string problem = GameEntryProblem(game);
  if (!problem.empty()) {
    // NOTE: a wrong table is the program's own fault, found before anything is made: no box,
    // no window, no run on with a screen that cannot be made.
    std::fprintf(stderr, "%s: the game's registration is wrong: %s\n",
                 Empty(game.program) ? "vexel" : game.program, problem.c_str());
    std::abort();
  }
  g_entry.game = game;
  g_entry.registered = true;
  ProgramNamesSet({game.program, game.name, game.debugVariable, game.cannotSave});
}

const GameEntryPoints& GameRegistered() {
  static const GameEntryPoints kNoGame = NoGame();
  return g_entry.registered ? g_entry.game : kNoGame;
}
