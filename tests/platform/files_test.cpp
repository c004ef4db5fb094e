// Files: atomic writes keep the old file on failure, listings come in name order and are read
// once while their folder stays the same.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>     // AT_FDCWD
#include <sys/stat.h>  // utimensat
#include <unistd.h>    // getpid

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
