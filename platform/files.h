// File helpers shared by every module that reads or writes the game folder.
//   FilePath        a path as the program writes it (backslashes allowed) made usable here
//   FileReadAll     whole file into memory (false when missing or unreadable)
//   FileIsReadable  whether a file is there and may be read; FileExists whether anything is
//   FileWriteAtomic writes a temporary file beside the target and renames it into place
//   FolderList      the entries of one folder in name order (byte order), without "." and "..";
//                   a folder is read once and its listing kept until the folder changes
//   FolderFindIgnoringCase  one entry by its name ignoring letter case
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FolderEntry {
  std::string name;
  bool isFolder;
};

std::string FilePath(const char* path);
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
