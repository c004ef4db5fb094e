// File helpers shared by every module that reads or writes the game folder.
//   FilePath        a path as the program writes it (backslashes allowed) made usable here
//   FileReadAll     whole file into memory (false when missing or unreadable)
//   FileWriteAtomic writes a temporary file beside the target and renames it into place
//   FolderList      the entries of one folder in name order (byte order), without "." and ".."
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
bool FileWriteAtomic(const char* path, const void* data, size_t size);
std::vector<FolderEntry> FolderList(const char* path);
