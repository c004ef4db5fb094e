// Where the files the game writes live: the game folder or the player's XDG folders.
// Depends on: platform/files.h (FilePath, FileWriteAtomic), platform/log.h (NoticeShow),
// platform/program_names.h (the folders' name, the notice's words), POSIX (access, mkdir, stat), libc (getenv, strerror).
#include "platform/user_files.h"

#include <sys/stat.h>  // mkdir, stat
#include <unistd.h>    // access
#include <cerrno>      // errno
#include <cstdlib>     // getenv
#include <cstring>     // strerror

#include "platform/files.h"
#include "platform/log.h"
#include "platform/program_names.h"

namespace {
struct UserFilesState {
  bool perUser[2] = {false, false};  // by UserFileKind
  bool failureReported = false;
};
UserFilesState g_userFiles;

// The program's folder under an XDG base variable, or under HOME's default for it; "" when there
// is neither.
// NOTE: a relative XDG value is not valid and is ignored, as the base directory rules ask.
std::string XdgFolder(const char* variable, const char* homeDefault) {
  const char* value = std::getenv(variable);
  const char* program = ProgramNamesGet().folder;
  if (value != nullptr && value[0] == '/') return std::string(value) + "/" + program;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::string();
  return std::string(home) + "/" + homeDefault + "/" + program;
}

// Makes every missing folder of an absolute path; new ones are the player's alone.
bool MakeFolders(const std::string& folder) {
  for (size_t slash = 1; slash <= folder.size(); ++slash) {
    if (slash != folder.size() && folder[slash] != '/') continue;
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file's own name: the per-user folders are flat.
std::string BaseName(const char* gamePath) {
  std::string path = FilePath(gamePath);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A folder of the game folder that the game may write into. A folder that is not there counts
// as writable when its parent is (the game makes it on its first write).
bool FolderWritable(const char* folder) {
  struct stat info;
  if (stat(folder, &info) == 0) return S_ISDIR(info.st_mode) && access(folder, W_OK | X_OK) == 0;
  return access(".", W_OK | X_OK) == 0;
}
}  // namespace

void UserFilesChoose(bool installed) {
  g_userFiles.perUser[USER_FILE_SAVE] = installed || !FolderWritable("resources");
  g_userFiles.perUser[USER_FILE_CACHE] = installed || !FolderWritable("fonts");
  DebugLog("saves: %s; glyph caches: %s",
           g_userFiles.perUser[USER_FILE_SAVE] ? UserFilesFolder(USER_FILE_SAVE).c_str()
                                               : "the game folder",
           g_userFiles.perUser[USER_FILE_CACHE] ? UserFilesFolder(USER_FILE_CACHE).c_str()
                                                : "the game folder");
}

void UserFilesSetPerUser(bool saves, bool caches) {
  g_userFiles.perUser[USER_FILE_SAVE] = saves;
  g_userFiles.perUser[USER_FILE_CACHE] = caches;
}

void UserFilesReset() { g_userFiles = UserFilesState(); }

bool UserFilesPerUser(UserFileKind kind) { return g_userFiles.perUser[kind == USER_FILE_CACHE]; }

std::string UserFilesFolder(UserFileKind kind) {
  return kind == USER_FILE_CACHE ? XdgFolder("XDG_CACHE_HOME", ".cache")
                                 : XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserFileReadPath(const char* gamePath, UserFileKind kind) {
  std::string game = FilePath(gamePath);
  if (!UserFilesPerUser(kind)) return game;
  std::string folder = UserFilesFolder(kind);
  if (folder.empty()) return game;
  // NOTE: the player's copy wins as soon as it exists, readable or not: a copy that cannot be
  // read must not be hidden behind the game folder's older one.
  std::string own = folder + "/" + BaseName(gamePath);
  return Exists(own) ? own : game;
}

std::string UserFileWritePath(const char* gamePath, UserFileKind kind) {
  if (!UserFilesPerUser(kind)) return FilePath(gamePath);
  std::string folder = UserFilesFolder(kind);
  if (folder.empty() || !MakeFolders(folder)) return std::string();
  return folder + "/" + BaseName(gamePath);
}

bool UserFileSave(const char* gamePath, const void* data, size_t size, UserFileKind kind) {
  std::string path = UserFileWritePath(gamePath, kind);
  if (path.empty()) {
    int error = errno != 0 ? errno : ENOENT;
    std::string folder = UserFilesFolder(kind);
    UserFileReportSaveFailure(folder.empty() ? "(no home folder)" : folder.c_str(), error);
    return false;
  }
  errno = 0;
  if (FileWriteAtomic(path.c_str(), data, size)) return true;
  UserFileReportSaveFailure(path.c_str(), errno != 0 ? errno : EIO);
  return false;
}

void UserFileReportSaveFailure(const char* path, int error) {
  if (g_userFiles.failureReported) return;
  g_userFiles.failureReported = true;
  const ProgramNames& names = ProgramNamesGet();
  std::string text = std::string(LogText(names.cannotSave)) + " " +
                     (path ? path : "") + ": " + std::strerror(error) + ". " +
                     LogText("The game goes on, but progress and settings changed from now on "
                             "are not kept.");
  NoticeShow(names.title, text.c_str());
}

bool UserFileSaveFailureReported() { return g_userFiles.failureReported; }
