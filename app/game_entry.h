// The game as the engine sees it: one table of entry points that the game fills and registers
// before start-up, and that the frame calls at its fixed steps. The engine knows no game of its
// own: with nothing registered (or an entry left empty) the step does nothing.
//   GameRegister    hands the table to the engine (it must outlive the run), and its names to the
//                   lower layers (platform/program_names.h) before any of them is used
//   GameRegistered  the registered table, or an empty one
#pragma once

class CScreen;
struct AppSettings;

// One screen of the game's table: its id and how to make it.
struct GameScreenEntry {
  int id;
  CScreen* (*create)();
};

struct GameEntryPoints {
  const char* name;     // the window's title; named in the boxes of a damaged install and notices
  // The executable's name: messages, usage, <prefix>/share/<program>, the player's folders
  // (~/.config/<program> and its XDG siblings) and the catalogs' domain (<program>.mo).
  const char* program;
  const char* version;
  // With nullptr, the engine's own: VEXEL_DEBUG, "Vexel cannot save its files:".
  const char* debugVariable;  // set to 1, the developer output on stderr is on
  const char* cannotSave;     // the English opening words of the notice that saving failed
  // Files of the game folder the game cannot do without, checked before anything is made.
  const char* const* requiredFiles;
  int requiredFileCount;
  // The screen table (id -> constructor); the engine's own message screen is not in it.
  const GameScreenEntry* screens;
  int screenCount;
  int firstScreen;  // the whole stack once the application object is made
  // Start-up step 3: registers the game's sections of the harness snapshot, then reads the
  // game's saved settings (firstRun: the first-run marker was made now) into *settings.
  void (*registerDump)();
  void (*loadSettings)(bool firstRun, AppSettings* settings);
  void (*reportSettingsProblems)();  // once the window is there
  void (*languageChanged)();         // a new language was applied to the engine's captions
  // The application object: made at step 11, before the first screen; destroyed after the
  // screen stack is emptied.
  void (*create)();
  void (*destroy)();
};

void GameRegister(const GameEntryPoints* game);
const GameEntryPoints& GameRegistered();
