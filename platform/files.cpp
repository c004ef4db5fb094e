// File helpers. Depends on: POSIX (dirent, stat, rename), libc stdio.
#include "platform/files.h"

#include <dirent.h>    // opendir, readdir
#include <sys/stat.h>  // stat
#include <unistd.h>    // fsync, getpid
#include <algorithm>   // std::sort
#include <cstdio>      // FILE, fopen

std::string FilePath(const char* path) {
  std::string result = path ? path : "";
  // NOTE: the game writes Windows-style paths ("art\\autobitmaps\\"); on Linux the backslash is
  // an ordinary file-name byte, so it becomes a folder separator here.
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

bool FileReadAll(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  std::string fixed = FilePath(path);
  FILE* file = std::fopen(fixed.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    out.insert(out.end(), chunk, chunk + got);
  }
  bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

bool FileWriteAtomic(const char* path, const void* data, size_t size) {
  std::string target = FilePath(path);
  std::string temporary = target + ".tmp" + std::to_string(static_cast<long>(getpid()));
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  ok = std::fflush(file) == 0 && ok;
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

std::vector<FolderEntry> FolderList(const char* path) {
  std::vector<FolderEntry> entries;
  std::string folder = FilePath(path);
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return entries;
  while (dirent* item = readdir(directory)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    // NOTE: the entry's own type saves a stat per entry: image look-ups that ignore letter case
    // list whole folders, and a stat for each of hundreds of entries made start-up slow. Links
    // and file systems that give no type still ask stat, which follows the link.
    if (item->d_type == DT_DIR || item->d_type == DT_REG) {
      entries.push_back({name, item->d_type == DT_DIR});
      continue;
    }
    std::string full = folder.empty() ? name : folder + "/" + name;
    struct stat info;
    if (stat(full.c_str(), &info) != 0) continue;
    entries.push_back({name, S_ISDIR(info.st_mode)});
  }
  closedir(directory);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}
