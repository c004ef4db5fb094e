// File helpers shared by every module that reads or writes the game folder.
//   FilePath        a path as the program writes it (backslashes allowed) made usable here
//   FileReadAll     a whole file into memory, up to a limit each reader sets (false when missing,
//                   unreadable or longer)
//   FileReadStart   the first bytes of a file, as many as its format can use
//   FileIsReadable  whether a file is there and may be read; FileExists whether anything is
//   FileWriteAtomic writes a temporary file beside the target and renames it into place: the one
//                   way every file of the program and its tools is written
//   FileReadRegular a saved file: missing, read (whole or its first bytes), or there and unreadable
//                   (with the reason)
//   FileWriteTemporary / FileCommitTemporary   FileWriteAtomic's two halves, for files saved
//                   together: every temporary first, then the renames
//   FileStaleTemporaries / FileRemoveStaleTemporaries   temporaries ("<name>.tmp<pid>.<random>")
//                   that a process ended during a save left behind
//   FolderList      the entries of one folder in name order (byte order), without "." and "..";
//                   a folder is read once and its listing kept until the folder changes
//   FolderFindIgnoringCase  one entry by its name ignoring letter case
#pragma once

#include <cstdint>
#include <cstdio>  // FILE
#include <string>
#include <vector>

struct FolderEntry {
  std::string name;
  bool isFolder;
};

std::string FilePath(const char* path);
// The whole of a regular file that holds at most limit bytes: false when it is missing, cannot be
// read, is no regular file (a pipe is never waited on) or is longer (errno EFBIG; only limit + 1
// bytes of it are read).
bool FileReadAll(const char* path, std::vector<uint8_t>& out, size_t limit);
// The first `most` bytes of a regular file (all of a shorter one); the rest is never read.
bool FileReadStart(const char* path, std::vector<uint8_t>& out, size_t most);
// Any file (a pipe too, waited on) up to limit bytes; false for a longer one (errno EFBIG). For
// files named on the command line.
bool FileReadStream(const char* path, std::vector<uint8_t>& out, size_t limit);
// A regular file opened for reading as a stream ("rb"), or none: a pipe, a folder or a device by
// the name is refused without waiting on it. For readers that stream (music).
FILE* FileOpenRegular(const char* path);
// Any file whole, without a bound: tools and tests only.
bool FileReadAll(const char* path, std::vector<uint8_t>& out);
bool FileIsReadable(const char* path);
bool FileExists(const char* path);      // anything by that name, readable or not  // a file (not a folder) that can be opened for reading
bool FileWriteAtomic(const char* path, const void* data, size_t size);
std::vector<FolderEntry> FolderList(const char* path);
// The first entry of a folder (in name order) whose name equals name when the letters A to Z
// are taken as lower case; false when there is none or no such folder.
bool FolderFindIgnoringCase(const char* path, const std::string& name, std::string* found);
// Drops every kept listing; how many times a folder was read from the file system (tests).
void FolderListForgetAll();
int FolderReadCount();

enum FileReadResult { FILE_READ_OK, FILE_READ_MISSING, FILE_READ_FAILED, FILE_READ_LONG };
// Reads a regular file of at most limit bytes whole; of a longer one only the first limit bytes
// (FILE_READ_LONG). Anything else that is there (a folder, a pipe, a device) or a file that
// cannot be opened or read is FILE_READ_FAILED with the reason in *error; a pipe is never
// waited on.
FileReadResult FileReadRegular(const char* path, std::vector<uint8_t>& out, int* error,
                               size_t limit);

// A write of path goes through a temporary beside it, "<path>.tmp<pid>.<six random letters>",
// made by its own open (O_EXCL, O_NOFOLLOW): nothing already there by that name is opened,
// followed or waited on. FileWriteTemporary writes it whole and synced and names it in
// *temporary; on failure it is removed again (errno tells why).
bool FileWriteTemporary(const char* path, const void* data, size_t size, std::string* temporary);
// Renames the temporary into place as path and syncs the folder.
bool FileCommitTemporary(const std::string& temporary, const char* path);
void FileRemoveTemporary(const std::string& temporary);

// A temporary of this program's naming in a folder whose process is no longer running (or is
// this one, which has written nothing at the time it asks).
struct StaleTemporary {
  std::string name;     // "gamestate.dat.tmp1234.q8ZtWm" (or "gamestate.dat.tmp1234")
  std::string target;   // "gamestate.dat"
  long pid;
  int64_t size;
  int64_t modifiedNs;
  bool regular;         // a file, not a link or anything else planted by that name
};
std::vector<StaleTemporary> FileStaleTemporaries(const char* folder);
// Removes every stale temporary of the folder; returns how many went.
int FileRemoveStaleTemporaries(const char* folder);
// Size and modification time of a file; false when it is not there.
bool FileStatus(const char* path, int64_t* size, int64_t* modifiedNs);
