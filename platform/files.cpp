// File helpers. Depends on: POSIX (dirent, stat, open, rename, getrandom), libc stdio.
#include "platform/files.h"

#include <dirent.h>    // opendir, readdir
#include <fcntl.h>     // open
#include <signal.h>    // kill
#include <sys/random.h>  // getrandom
#include <sys/stat.h>  // stat
#include <unistd.h>    // fsync, getpid, access, read
#include <algorithm>   // std::sort
#include <cerrno>      // errno
#include <cstdint>     // SIZE_MAX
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

bool FileReadStream(const char* path, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  std::string fixed = FilePath(path);
  FILE* file = std::fopen(fixed.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t got;
  bool ok = true;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (got > limit - out.size()) {
      ok = false;
      errno = EFBIG;
      break;
    }
    out.insert(out.end(), chunk, chunk + got);
  }
  ok = ok && std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

bool FileReadAll(const char* path, std::vector<uint8_t>& out) {
  return FileReadStream(path, out, SIZE_MAX);
}

FILE* FileOpenRegular(const char* path) {
  int descriptor = open(FilePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat info;
  int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    errno = EINVAL;
    return nullptr;
  }
  FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) close(descriptor);
  return file;
}

bool FileReadAll(const char* path, std::vector<uint8_t>& out, size_t limit) {
  int error = 0;
  FileReadResult result = FileReadRegular(path, out, &error, limit);
  if (result == FILE_READ_OK) return true;
  out.clear();
  errno = result == FILE_READ_LONG ? EFBIG : error;
  return false;
}

bool FileReadStart(const char* path, std::vector<uint8_t>& out, size_t most) {
  int error = 0;
  FileReadResult result = FileReadRegular(path, out, &error, most);
  if (result == FILE_READ_OK || result == FILE_READ_LONG) return true;
  errno = error;
  return false;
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

namespace {

constexpr size_t kTemporarySuffixLength = 6;

// Six letters or digits no one can guess, from the kernel's random source (the clock and a count
// where it has none).
std::string RandomSuffix() {
  static const char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static uint64_t s_count = 0;
  uint8_t bytes[kTemporarySuffixLength];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mix = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^ (++s_count << 52) ^
                   uint64_t(getpid());
    for (uint8_t& byte : bytes) {
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      byte = uint8_t(mix >> 56);
    }
  }
  std::string suffix;
  for (uint8_t byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

bool IsAlphanumeric(const std::string& text) {
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

bool WriteWhole(int descriptor, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t put = write(descriptor, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool FileWriteTemporary(const char* path, const void* data, size_t size, std::string* temporary) {
  temporary->clear();
  const std::string base = FilePath(path) + ".tmp" + std::to_string(static_cast<long>(getpid())) +
                           ".";
  int descriptor = -1;
  std::string name;
  // NOTE: a name no one can foresee, made by this open alone (O_EXCL): whatever else is there by
  // that name (a link, a pipe, another program's file) is never opened or followed.
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    name = base + RandomSuffix();
    descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) return false;
  }
  if (descriptor < 0) return false;
  bool ok = WriteWhole(descriptor, static_cast<const uint8_t*>(data), data ? size : 0) &&
            fsync(descriptor) == 0;
  int error = ok ? 0 : errno;
  if (close(descriptor) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(name.c_str());
    errno = error != 0 ? error : EIO;
    return false;
  }
  *temporary = name;
  return true;
}

bool FileCommitTemporary(const std::string& temporary, const char* path) {
  const std::string target = FilePath(path);
  if (temporary.empty() || std::rename(temporary.c_str(), target.c_str()) != 0) return false;
  // NOTE: the rename itself lasts only once the folder is on the disk. A folder that cannot be
  // synced (some file systems refuse) still holds the new file.
  int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

void FileRemoveTemporary(const std::string& temporary) {
  if (!temporary.empty()) unlink(temporary.c_str());
}

bool FileWriteAtomic(const char* path, const void* data, size_t size) {
  std::string temporary;
  if (!FileWriteTemporary(path, data, size, &temporary)) return false;
  if (FileCommitTemporary(temporary, path)) return true;
  int error = errno;
  FileRemoveTemporary(temporary);
  errno = error;
  return false;
}

FileReadResult FileReadRegular(const char* path, std::vector<uint8_t>& out, int* error,
                               size_t limit) {
  out.clear();
  *error = 0;
  std::string fixed = FilePath(path);
  // NOTE: opened without blocking, so that a pipe by the file's name cannot stop the game here.
  int descriptor = open(fixed.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    *error = errno;
    return errno == ENOENT || errno == ENOTDIR ? FILE_READ_MISSING : FILE_READ_FAILED;
  }
  struct stat info;
  FileReadResult result = FILE_READ_OK;
  if (fstat(descriptor, &info) != 0) {
    *error = errno;
    result = FILE_READ_FAILED;
  } else if (!S_ISREG(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    result = FILE_READ_FAILED;
  } else {
    // NOTE: never more than the reader can use, whatever size the file claims or grows to: a
    // huge file costs one read of the limit, not its size in memory and time.
    const size_t claimed = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    out.reserve(claimed < limit ? claimed : limit);
    uint8_t chunk[65536];
    for (;;) {
      size_t want = limit - out.size();
      // One byte past the limit tells a longer file from one of exactly the limit.
      want = want < sizeof chunk ? (want == 0 ? 1 : want) : sizeof chunk;
      ssize_t got = read(descriptor, chunk, want);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        *error = errno;
        result = FILE_READ_FAILED;
        out.clear();
        break;
      }
      if (out.size() == limit) {
        result = FILE_READ_LONG;
        break;
      }
      out.insert(out.end(), chunk, chunk + got);
    }
  }
  close(descriptor);
  return result;
}

bool FileStatus(const char* path, int64_t* size, int64_t* modifiedNs) {
  struct stat info;
  if (stat(FilePath(path).c_str(), &info) != 0) return false;
  *size = static_cast<int64_t>(info.st_size);
  *modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

std::vector<StaleTemporary> FileStaleTemporaries(const char* folder) {
  std::vector<StaleTemporary> stale;
  std::string base = FilePath(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  for (const FolderEntry& entry : FolderList(folder)) {
    if (entry.isFolder) continue;
    size_t mark = entry.name.rfind(".tmp");
    if (mark == std::string::npos || mark == 0) continue;
    // "<name>.tmp<pid>.<suffix>", or "<name>.tmp<pid>" as earlier versions named them.
    std::string digits = entry.name.substr(mark + 4);
    size_t dot = digits.find('.');
    if (dot != std::string::npos) {
      std::string suffix = digits.substr(dot + 1);
      if (suffix.size() != kTemporarySuffixLength || !IsAlphanumeric(suffix)) continue;
      digits.resize(dot);
    }
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') continue;
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    long pid = std::stol(digits);
    // NOTE: a process that is there but not ours to signal (EPERM) is alive too. This process
    // itself counts as gone: at start-up it has written nothing, and a process of an earlier
    // run may have had the same id (containers number their processes from 1 every time).
    if (pid != static_cast<long>(getpid()) &&
        (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) {
      continue;
    }
    // NOTE: the entry itself, never what a link by that name points at.
    struct stat info;
    if (lstat((base + entry.name).c_str(), &info) != 0) continue;
    StaleTemporary item{entry.name, entry.name.substr(0, mark), pid,
                        static_cast<int64_t>(info.st_size),
                        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                            info.st_mtim.tv_nsec,
                        S_ISREG(info.st_mode)};
    stale.push_back(item);
  }
  return stale;
}

int FileRemoveStaleTemporaries(const char* folder) {
  std::string base = FilePath(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  int removed = 0;
  for (const StaleTemporary& item : FileStaleTemporaries(folder)) {
    if (std::remove((base + item.name).c_str()) == 0) ++removed;
  }
  return removed;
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

// NOTE: a folder changed in the last tenth of a second is listed again every time: its
// modification time has the kernel's coarse clock, and a file added within the same tick would
// not show. Past that the next change has a later time: a game folder just installed or copied
// is read once as well.
constexpr int64_t kSettledNs = 100 * 1000 * 1000;

bool Settled(const struct timespec& modified) {
  struct timespec now;
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return false;
  const int64_t age = (int64_t(now.tv_sec) - int64_t(modified.tv_sec)) * 1000000000 +
                      (int64_t(now.tv_nsec) - int64_t(modified.tv_nsec));
  return age > kSettledNs;
}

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
  const bool settled = Settled(info.st_mtim);  // judged by the time the folder was looked at
  *scratch = ReadFolder(folder);
  if (!settled) return scratch;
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
