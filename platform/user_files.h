// Where the files the game writes live. A game folder the player can write (the build's, a
// portable copy) keeps them beside the game data, as the game names them ("resources/gamestate.dat",
// "fonts/arial_20.dds"). A game folder the player cannot write, or one found as an installed tree,
// sends them to the player's own folders, under the file's own name:
//   saves and the translation table  $XDG_DATA_HOME/<program>/  (default ~/.local/share/<program>/)
//   glyph-sheet caches                $XDG_CACHE_HOME/<program>/ (default ~/.cache/<program>/)
// (<program>: the folder that platform/program_names.h names.)
// There, reads prefer the player's copy and fall back to the game folder's; writes go to the
// player's copy only. Formats are untouched: only the place changes.
//   UserFilesChoose         decides the places once at start-up, in the game folder
//   UserFilesSetPerUser     the same decision made by hand (tests)
//   UserFileReadPath        the copy to read: the player's when there is one, else the game's
//   UserFileWritePath       where a write goes (the player's folder is made on the way)
//   UserFileSave            atomic write to UserFileWritePath; a failure is told once
//   UserFileReportSaveFailure  the one message a run gives when a save cannot be written
// Depends on: platform/files.h, platform/log.h, platform/program_names.h, POSIX.
#pragma once

#include <cstddef>
#include <string>

enum UserFileKind {
  USER_FILE_SAVE,   // gamestate.dat, hiscoreuser.dat, translation.txt
  USER_FILE_CACHE,  // glyph-sheet caches
};

// installed: the game folder was found as an installed tree (<prefix>/share/<program>), which the
// game never writes into, even when it could. Otherwise each kind goes per-user when its folder
// of the game folder (resources/, fonts/) cannot be written.
void UserFilesChoose(bool installed);
void UserFilesSetPerUser(bool saves, bool caches);
void UserFilesReset();  // back to the game folder for everything, the message not yet given
bool UserFilesPerUser(UserFileKind kind);
// The player's folder for the kind ("" when neither the XDG variable nor HOME gives one).
std::string UserFilesFolder(UserFileKind kind);

std::string UserFileReadPath(const char* gamePath, UserFileKind kind);
// Empty when the player's folder cannot be made.
std::string UserFileWritePath(const char* gamePath, UserFileKind kind);
bool UserFileSave(const char* gamePath, const void* data, size_t size,
                  UserFileKind kind = USER_FILE_SAVE);
// Shows "cannot save" once per run: a line on stderr, and a box when there is a window.
void UserFileReportSaveFailure(const char* path, int error);
bool UserFileSaveFailureReported();
