// The first-run marker file. Depends on: platform/program_names.h (the folder's name),
// POSIX (mkdir, open), libc (getenv).
#include "platform/first_run.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // mkdir
#include <unistd.h>    // close
#include <cerrno>      // errno
#include <cstdlib>     // getenv
#include <string>

#include "platform/program_names.h"

namespace {
struct FirstRunState {
  std::string path;
};
FirstRunState g_firstRun;

std::string ConfigFolderOf() {
  const char* program = ProgramNamesGet().folder;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/" + program;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::string();
  return std::string(home) + "/.config/" + program;
}

// Makes every missing folder of an absolute path.
bool MakeFolders(const std::string& folder) {
  for (size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash != folder.size() && folder[slash] != '/') continue;
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}
}  // namespace

std::string ConfigFolderPath() { return ConfigFolderOf(); }

bool ConfigFolderMake() {
  std::string folder = ConfigFolderOf();
  return !folder.empty() && MakeFolders(folder);
}

const char* FirstRunMarkerPath() {
  std::string folder = ConfigFolderOf();
  g_firstRun.path = folder.empty() ? std::string() : folder + "/first_run_done";
  return g_firstRun.path.c_str();
}

FirstRunResult FirstRunMarkerOpenOrCreate() {
  std::string folder = ConfigFolderOf();
  if (folder.empty() || !MakeFolders(folder)) return FIRST_RUN_FAILED;
  std::string path = FirstRunMarkerPath();
  // O_EXCL tells apart "made now" from "was there": the marker holds no data.
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (file >= 0) {
    close(file);
    return FIRST_RUN_CREATED;
  }
  if (errno == EEXIST) return FIRST_RUN_LATER;
  return FIRST_RUN_FAILED;
}
