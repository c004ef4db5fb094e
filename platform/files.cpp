// File helpers. Depends on: POSIX (dirent, stat, rename), libc stdio.
#include "platform/files.h"

#include <dirent.h>    // opendir, readdir
#include <sys/stat.h>  // stat
#include <unistd.h>    // fsync, getpid, access
#include <algorithm>   // std::sort
#include <cstdio>      // FILE, fopen
#include <ctime>       // time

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

bool FileIsReadable(const char* path) {
  std::string fixed = FilePath(path);
  struct stat info;
  return stat(fixed.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(fixed.c_str(), R_OK) == 0;
}

bool FileExists(const char* path) {
  std::string fixed = FilePath(path);
  struct stat info;
  return stat(fixed.c_str(), &info) == 0;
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

namespace {

// Listings already read, by the folder's device and inode (so a change of working directory
// cannot mix them up), each with the folder's modification time when it was read.
struct KeptListing {
  dev_t device;
  ino_t inode;
  struct timespec modified;
  std::vector<FolderEntry> entries;
};
std::vector<KeptListing> g_keptListings;
int g_folderReads = 0;

// NOTE: a folder changed in the last two seconds is listed again every time: its modification
// time has the kernel's coarse clock, and a file added within the same tick would not show.
constexpr time_t kSettledSeconds = 2;

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::vector<FolderEntry> ReadFolder(const std::string& folder) {
  ++g_folderReads;
  std::vector<FolderEntry> entries;
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return entries;
  while (dirent* item = readdir(directory)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    // NOTE: the entry's own type saves a stat per entry. Links and file systems that give no
    // type still ask stat, which follows the link.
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

// The listing of a folder: the kept one while the folder is unchanged, else read now (and kept
// when the folder has settled). None when it is no folder; *scratch holds an unkept one.
const std::vector<FolderEntry>* Listing(const char* path, std::vector<FolderEntry>* scratch) {
  std::string folder = FilePath(path);
  struct stat info;
  if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return nullptr;
  }
  for (size_t i = 0; i < g_keptListings.size(); ++i) {
    KeptListing& kept = g_keptListings[i];
    if (kept.device != info.st_dev || kept.inode != info.st_ino) continue;
    if (SameTime(kept.modified, info.st_mtim)) return &kept.entries;
    g_keptListings.erase(g_keptListings.begin() + long(i));
    break;
  }
  *scratch = ReadFolder(folder);
  if (info.st_mtim.tv_sec + kSettledSeconds >= time(nullptr)) return scratch;
  g_keptListings.push_back({info.st_dev, info.st_ino, info.st_mtim, std::move(*scratch)});
  return &g_keptListings.back().entries;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

// Image look-ups that ignore letter case list a folder for every file that is not there as
// written (hundreds of absent alpha companions at start-up), so a folder is read once and its
// listing kept for as long as the folder does not change.
std::vector<FolderEntry> FolderList(const char* path) {
  std::vector<FolderEntry> scratch;
  const std::vector<FolderEntry>* entries = Listing(path, &scratch);
  return entries == nullptr ? std::vector<FolderEntry>() : *entries;
}

bool FolderFindIgnoringCase(const char* path, const std::string& name, std::string* found) {
  std::vector<FolderEntry> scratch;
  const std::vector<FolderEntry>* entries = Listing(path, &scratch);
  if (entries == nullptr) return false;
  for (const FolderEntry& entry : *entries) {
    if (entry.name.size() != name.size()) continue;
    size_t i = 0;
    while (i < name.size() && LowerAscii(entry.name[i]) == LowerAscii(name[i])) ++i;
    if (i < name.size()) continue;
    *found = entry.name;
    return true;
  }
  return false;
}

void FolderListForgetAll() { g_keptListings.clear(); }
int FolderReadCount() { return g_folderReads; }
