// The fixture of the user-file tests: a game folder (resources/, fonts/) as the working directory
// and the player's XDG data and cache folders beside it, all in a private folder. A test's own
// SetUp and TearDown add what they need around it (names, a reset of the user-file layer).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>  // chdir, getcwd

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

class PlayerFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TestFolderMake("tumbrix_user_files", "game/resources");
    std::filesystem::create_directories(root_ / "game/fonts");
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    launch_ = here;
    ASSERT_EQ(chdir((root_ / "game").c_str()), 0);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    ASSERT_EQ(chdir(launch_.c_str()), 0);
    std::filesystem::remove_all(root_);
  }
  // Writes a file of these bytes, making its folders.
  static void Spill(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::filesystem::path root_;
  std::string launch_;
};
