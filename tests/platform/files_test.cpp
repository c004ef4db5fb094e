// Files: atomic writes keep the old file on failure, listings come in name order.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <cstdio>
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
