// The running program's names. Depends on: nothing.
#include "platform/program_names.h"

namespace {
// NOTE: plain pointers to literals, so the table is ready before any constructor of a static
// object runs (a test may register its program from one).
constexpr ProgramNames kEngineNames = {"vexel", "Vexel", "VEXEL_DEBUG",
                                       "Vexel cannot save its files:"};
ProgramNames g_programNames = kEngineNames;

const char* OrEngine(const char* name, const char* engine) {
  return name != nullptr && name[0] != '\0' ? name : engine;
}
}  // namespace

void ProgramNamesSet(const ProgramNames& names) {
  g_programNames.folder = OrEngine(names.folder, kEngineNames.folder);
  g_programNames.title = OrEngine(names.title, kEngineNames.title);
  g_programNames.debugVariable = OrEngine(names.debugVariable, kEngineNames.debugVariable);
  g_programNames.cannotSave = OrEngine(names.cannotSave, kEngineNames.cannotSave);
}

const ProgramNames& ProgramNamesGet() { return g_programNames; }
