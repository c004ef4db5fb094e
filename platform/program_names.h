// The running program's own names, which the engine puts into the player's folders, the catalogs'
// domain, its notices and its developer switch. The engine's frame sets them from the registered
// program before anything uses them; until then (and for a name left empty) they are the
// engine's own: "vexel", "Vexel", VEXEL_DEBUG, "Vexel cannot save its files:".
//   ProgramNamesSet  keeps the given texts (they must outlive the run: string literals)
//   ProgramNamesGet  the names in use, every one of them set
// Depends on: nothing.
#pragma once

struct ProgramNames {
  // The per-user folders' name ($XDG_CONFIG_HOME/<folder>, $XDG_DATA_HOME/<folder>,
  // $XDG_CACHE_HOME/<folder>) and the catalogs' domain (locale/<code>/LC_MESSAGES/<folder>.mo).
  const char* folder;
  const char* title;          // the caption of the engine's notices
  const char* debugVariable;  // set to 1 in the environment, it turns DebugLog's output on
  // The opening words of the notice that saving failed: an English text that goes through the
  // translation, so a program that has it in its catalogs gives it as written there.
  const char* cannotSave;
};

void ProgramNamesSet(const ProgramNames& names);
const ProgramNames& ProgramNamesGet();
