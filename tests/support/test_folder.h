// Private folders for tests that read and write files: one per process and test under the
// system's temporary folder, made afresh and removed afterwards, and the fixture of a game data
// folder (resources/, set as the game's data folder).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>  // getpid: a folder of this process only

#include <filesystem>
#include <string>

#include "game/board.h"  // GameSetDataFolder

// <temp>/<prefix>_<pid>_<test name>, emptied, with the sub-folder made.
inline std::filesystem::path TestFolderMake(const std::string& prefix,
                                            const std::filesystem::path& sub) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + "_" + std::to_string(getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / sub);
  return folder;
}

// Each test reads and writes the game's files in a fresh data folder of its own with resources/.
class GameFolderTest : public ::testing::Test {
 protected:
  explicit GameFolderTest(const char* prefix) : prefix_(prefix) {}
  void SetUp() override {
    folder_ = TestFolderMake(prefix_, "resources");
    GameSetDataFolder(folder_.string().c_str());
  }
  void TearDown() override {
    GameSetDataFolder("");
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;

 private:
  const char* prefix_;
};
