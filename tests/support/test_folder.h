// Private folders for tests that read and write files: one per process and test under the
// system's temporary folder, made afresh and removed afterwards, and the fixture of a game data
// folder (resources/, set as the game's data folder).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "game/board.h"  // GameSetDataFolder
#include "tests/support/temp_folder.h"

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
