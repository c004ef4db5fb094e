// Files: atomic writes keep the old file on failure and never open what someone else put by a
// temporary's name, stale temporaries are told apart from other files, listings come in name
// order and are read once while their folder stays the same.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>     // AT_FDCWD
#include <signal.h>        // signal, SIGXFSZ
#include <sys/resource.h>  // setrlimit
#include <sys/stat.h>      // utimensat, mkfifo
#include <sys/wait.h>      // waitpid
#include <unistd.h>        // getpid, fork

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

TEST(Files, AtomicWriteReplacesAndReadsBack) {
  std::string path = testing::TempDir() + "atomic.bin";
  ASSERT_TRUE(FileWriteAtomic(path.c_str(), "old", 3));
  ASSERT_TRUE(FileWriteAtomic(path.c_str(), "newer", 5));
  std::vector<uint8_t> data;
  ASSERT_TRUE(FileReadAll(path.c_str(), data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "newer");
  // A target in a missing folder fails and leaves nothing behind.
  EXPECT_FALSE(FileWriteAtomic((testing::TempDir() + "missing/x.bin").c_str(), "a", 1));
  std::remove(path.c_str());
}

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Text(const fs::path& path) {
  std::vector<uint8_t> data;
  FileReadAll(path.c_str(), data);
  return std::string(data.begin(), data.end());
}

// Links and pipes at the names this process used to write through (and the bare ".tmp" of the
// picture and sound writers) are neither followed nor waited on; a link at the file's own name is
// replaced, not written through.
TEST(Files, TemporariesOpenNothingPlantedBeforehand) {
  const fs::path folder = fs::path(testing::TempDir()) / ("planted_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "dir");
  const fs::path victim = folder / "victim.txt";
  ASSERT_TRUE(FileWriteAtomic(victim.c_str(), "victim", 6));
  const std::string pid = std::to_string(getpid());
  fs::create_symlink(victim, folder / "dir" / ("save.dat.tmp" + pid));
  fs::create_symlink(victim, folder / "dir" / "save.dat.tmp");
  ASSERT_EQ(mkfifo((folder / "dir" / ("pipe.dat.tmp" + pid)).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder / "dir" / "pipe.dat.tmp").c_str(), 0600), 0);
  fs::create_symlink(victim, folder / "dir" / "linked.dat");
  for (const char* name : {"save.dat", "pipe.dat", "linked.dat"}) {
    const fs::path target = folder / "dir" / name;
    ASSERT_TRUE(FileWriteAtomic(target.c_str(), "saved", 5)) << name;
    EXPECT_EQ(Text(target), "saved") << name;
    EXPECT_FALSE(fs::is_symlink(target)) << name;
  }
  EXPECT_EQ(Text(victim), "victim");
  // The two halves of a write: the temporary is named for the caller, and a new one each time.
  std::string first, second;
  ASSERT_TRUE(FileWriteTemporary((folder / "dir/pair.dat").c_str(), "1", 1, &first));
  ASSERT_TRUE(FileWriteTemporary((folder / "dir/pair.dat").c_str(), "2", 1, &second));
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind((folder / "dir/pair.dat.tmp").string() + pid + ".", 0), 0u) << first;
  ASSERT_TRUE(FileCommitTemporary(second, (folder / "dir/pair.dat").c_str()));
  FileRemoveTemporary(first);
  EXPECT_EQ(Text(folder / "dir/pair.dat"), "2");
  EXPECT_EQ(Names(folder / "dir"),
            (std::vector<std::string>{"linked.dat", "pair.dat", "pipe.dat", "pipe.dat.tmp",
                                      "pipe.dat.tmp" + pid, "save.dat", "save.dat.tmp",
                                      "save.dat.tmp" + pid}));
  fs::remove_all(folder);
}

// A write that fails part way (here the disk quota of a file size limit) keeps the old file and
// leaves no temporary.
TEST(Files, AFailedWriteKeepsTheOldFileAndNoTemporary) {
  const fs::path folder = fs::path(testing::TempDir()) / ("failing_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path target = folder / "record.dat";
  ASSERT_TRUE(FileWriteAtomic(target.c_str(), "old", 3));
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string big(100000, 'x');
    _exit(FileWriteAtomic(target.c_str(), big.data(), big.size()) ? 1 : 0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write said it succeeded";
  EXPECT_EQ(Text(target), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"record.dat"});
  fs::remove_all(folder);
}

// What a killed process left: its temporaries of either naming, told apart from everything else
// by that name; a link or a pipe is listed as no file, and removing them waits on nothing.
TEST(Files, StaleTemporariesOfBothNamings) {
  const fs::path folder = fs::path(testing::TempDir()) / ("stale_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  for (const std::string& name : {"a.dat.tmp" + dead + ".Ab3dE9", "b.dat.tmp" + dead,
                                  "c.dat.tmp" + dead + ".short", "d.dat.tmp" + dead + ".Ab3-E9",
                                  std::string("e.dat.tmpx")}) {
    ASSERT_TRUE(FileWriteAtomic((folder / name).c_str(), "x", 1));
  }
  fs::create_symlink("/etc/passwd", folder / ("f.dat.tmp" + dead + ".Zz0Zz0"));
  ASSERT_EQ(mkfifo((folder / ("g.dat.tmp" + dead)).c_str(), 0600), 0);
  FolderListForgetAll();
  std::vector<std::string> found;
  for (const StaleTemporary& item : FileStaleTemporaries(folder.c_str())) {
    found.push_back(item.target + (item.regular ? " file" : " other"));
    EXPECT_EQ(item.pid, long(gone));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"a.dat file", "b.dat file", "f.dat other",
                                             "g.dat other"}));
  EXPECT_EQ(FileRemoveStaleTemporaries(folder.c_str()), 4);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"c.dat.tmp" + dead + ".short",
                                                     "d.dat.tmp" + dead + ".Ab3-E9",
                                                     "e.dat.tmpx"}));
  fs::remove_all(folder);
}

// Each reader reads no more than it can use: a sparse 3 GiB file costs a read of the limit, also
// under a memory limit far below its size; a pipe by the name is never waited on, by the readers
// of whole files and of streams alike.
TEST(Files, ReadsStopAtTheirLimit) {
  const fs::path folder = fs::path(testing::TempDir()) / ("bounded_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path huge = folder / "huge.dat", small = folder / "small.dat", pipe = folder / "pipe";
  ASSERT_TRUE(FileWriteAtomic(huge.c_str(), "", 0));
  fs::resize_file(huge, uint64_t(3) << 30);
  ASSERT_TRUE(FileWriteAtomic(small.c_str(), "0123456789", 10));
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  pid_t child = fork();
  if (child == 0) {
#ifndef __SANITIZE_ADDRESS__
    struct rlimit limit = {size_t(512) << 20, size_t(512) << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    struct Case {
      const fs::path* path;
      size_t limit;
      FileReadResult regular;  // FileReadRegular
      size_t bytes;            // what it holds then
      bool whole;              // FileReadAll with the limit
      bool start;              // FileReadStart
    } cases[] = {
        {&huge, 388, FILE_READ_LONG, 388, false, true},
        {&huge, 1 << 20, FILE_READ_LONG, 1 << 20, false, true},
        {&small, 10, FILE_READ_OK, 10, true, true},
        {&small, 9, FILE_READ_LONG, 9, false, true},
        {&small, 0, FILE_READ_LONG, 0, false, true},
        {&pipe, 100, FILE_READ_FAILED, 0, false, false},
    };
    int failures = 0;
    for (const Case& c : cases) {
      std::vector<uint8_t> bytes;
      int error = 0;
      failures += FileReadRegular(c.path->c_str(), bytes, &error, c.limit) != c.regular;
      failures += bytes.size() != c.bytes;
      failures += FileReadAll(c.path->c_str(), bytes, c.limit) != c.whole;
      failures += !c.whole && (!bytes.empty() || errno != (c.regular == FILE_READ_LONG ? EFBIG
                                                                                      : EINVAL));
      failures += FileReadStart(c.path->c_str(), bytes, c.limit) != c.start;
      failures += bytes.size() != c.bytes;
    }
    _exit(failures);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Streams too: a file opens, a pipe is refused at once.
  FILE* stream = FileOpenRegular(small.c_str());
  ASSERT_NE(stream, nullptr);
  char first = 0;
  EXPECT_EQ(std::fread(&first, 1, 1, stream), 1u);
  EXPECT_EQ(first, '0');
  std::fclose(stream);
  EXPECT_EQ(FileOpenRegular(pipe.c_str()), nullptr);
  EXPECT_EQ(FileOpenRegular(folder.c_str()), nullptr);
  EXPECT_TRUE(WIFEXITED(status)) << "the reads ran out of memory";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "checks that failed";
  fs::remove_all(folder);
}

TEST(Files, BackslashesAndMissingFiles) {
  EXPECT_EQ(FilePath("art\\autobitmaps\\a.bmp"), "art/autobitmaps/a.bmp");
  std::vector<uint8_t> data;
  EXPECT_FALSE(FileReadAll("no/such/file", data));
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(FolderList("no/such/folder").empty());
}

// A folder is read once while it stays as it is; a change shows at the next listing, also
// when it comes within the same tick of the file system's clock.
TEST(Files, ListingsAreKeptUntilTheFolderChanges) {
  std::string folder = testing::TempDir() + "kept_listing_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/Sub");
  ASSERT_TRUE(FileWriteAtomic((folder + "/B.txt").c_str(), "b", 1));
  FolderListForgetAll();
  // Just made: listed afresh every time.
  EXPECT_EQ(FolderList(folder.c_str()).size(), 2u);
  ASSERT_TRUE(FileWriteAtomic((folder + "/a.txt").c_str(), "a", 1));
  EXPECT_EQ(FolderList(folder.c_str()).size(), 3u);
  // Settled an hour ago: read once, whatever the case of the names asked for.
  struct timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), anHourAgo, 0), 0);
  int reads = FolderReadCount();
  std::string found;
  for (const char* name : {"b.TXT", "A.txt", "sub", "missing.txt"}) {
    EXPECT_EQ(FolderFindIgnoringCase(folder.c_str(), name, &found),
              std::string(name) != "missing.txt") << name;
  }
  EXPECT_TRUE(FolderFindIgnoringCase((folder + "/").c_str(), "b.txt", &found));
  EXPECT_EQ(found, "B.txt");
  EXPECT_EQ(FolderList(folder.c_str()).size(), 3u);
  EXPECT_EQ(FolderReadCount() - reads, 1);
  // A file added changes the folder: the next listing has it.
  ASSERT_TRUE(FileWriteAtomic((folder + "/c.txt").c_str(), "c", 1));
  EXPECT_EQ(FolderList(folder.c_str()).size(), 4u);
  // Changed a second ago (a folder just installed): read once too, and a change still shows.
  struct timespec aSecondAgo[2] = {{time(nullptr) - 1, 0}, {time(nullptr) - 1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), aSecondAgo, 0), 0);
  reads = FolderReadCount();
  EXPECT_EQ(FolderList(folder.c_str()).size(), 4u);
  EXPECT_TRUE(FolderFindIgnoringCase(folder.c_str(), "C.TXT", &found));
  EXPECT_EQ(FolderReadCount() - reads, 1);
  ASSERT_TRUE(FileWriteAtomic((folder + "/d.txt").c_str(), "d", 1));
  EXPECT_EQ(FolderList(folder.c_str()).size(), 5u);
  EXPECT_FALSE(FolderFindIgnoringCase((folder + "/none").c_str(), "x", &found));
  std::filesystem::remove_all(folder);
}
