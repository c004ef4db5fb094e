// The game as the engine sees it: one table of entry points that the game fills field by field
// and registers before start-up, and that the frame calls at its fixed steps. The engine knows no
// game of its own: with nothing registered (or an optional entry left empty) the step does
// nothing.
//   GameEntryPoints    the table; every field starts empty, so a game sets what it has by name
//   GameScreenIdIsReserved  an id the engine keeps for itself (no screen, the message screen)
//   GameEntryProblem   what is wrong with a table, or an empty text when nothing is
//   GameRegister       checks the table and keeps a copy of it (the texts and arrays it points to
//                      must outlive the run), and hands its names to the lower layers
//                      (platform/program_names.h) before any of them is used; a wrong table ends
//                      the program at once with the problem on stderr
//   GameRegistered     the registered table, or the engine's own empty one
#pragma once

#include <string>

class CScreen;
struct AppSettings;

// One screen of the game's table: its id and how to make it.
struct GameScreenEntry {
  int id;
  CScreen* (*create)();
};

struct GameEntryPoints {
  // Required: the window's title, also named in the boxes of a damaged install and in notices.
  const char* name = nullptr;
  // Required: the executable's name (letters, digits, '-', '_', '.'): messages, usage,
  // <prefix>/share/<program>, the player's folders (~/.config/<program> and its XDG siblings)
  // and the catalogs' domain (<program>.mo).
  const char* program = nullptr;
  const char* version = nullptr;  // required: what --version prints
  // The game's own options (handled by its main() before the engine starts), printed after the
  // engine's in --help, each line as "  --option ARG           what it does\n".
  const char* usageMore = nullptr;
  // With nullptr, the engine's own: VEXEL_DEBUG, "Vexel cannot save its files:".
  const char* debugVariable = nullptr;  // set to 1, the developer output on stderr is on
  const char* cannotSave = nullptr;     // the English opening words of the notice that saving failed
  // Files of the game folder the game cannot do without, checked before anything is made.
  const char* const* requiredFiles = nullptr;
  int requiredFileCount = 0;
  // Required: the screen table (id -> constructor), without the engine's reserved ids, and the
  // id of the table's screen that is the whole stack once the application object is made.
  const GameScreenEntry* screens = nullptr;
  int screenCount = 0;
  int firstScreen = 0;
  // Start-up step 3: registers the game's sections of the harness snapshot, then reads the
  // game's saved settings (firstRun: the first-run marker was made now) into *settings.
  void (*registerDump)() = nullptr;
  void (*loadSettings)(bool firstRun, AppSettings* settings) = nullptr;
  void (*reportSettingsProblems)() = nullptr;  // once the window is there
  void (*languageChanged)() = nullptr;         // a new language was applied to the engine's captions
  // The application object: made at step 11, before the first screen; destroyed after the
  // screen stack is emptied.
  void (*create)() = nullptr;
  void (*destroy)() = nullptr;

  // The arrays with their counts, so that no count is written by hand.
  template <int N>
  void SetRequiredFiles(const char* const (&files)[N]) {
    requiredFiles = files;
    requiredFileCount = N;
  }
  template <int N>
  void SetScreens(const GameScreenEntry (&table)[N]) {
    screens = table;
    screenCount = N;
  }
};

bool GameScreenIdIsReserved(int id);
std::string GameEntryProblem(const GameEntryPoints& game);
void GameRegister(const GameEntryPoints& game);
const GameEntryPoints& GameRegistered();
