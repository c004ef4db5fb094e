// The script host around each test: a private script folder, the virtual clock, the host started
// and everything it registered freed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/command.h"
#include "platform/clock.h"
#include "script/script.h"
#include "tests/support/temp_folder.h"

class ScriptHostTest : public ::testing::Test {
 protected:
  // The folder is <temp>/<prefix>_XXXXXX; emptyCommands empties the command registry before the
  // host starts.
  ScriptHostTest(const char* prefix, bool emptyCommands)
      : prefix_(prefix), emptyCommands_(emptyCommands) {}

  void SetUp() override {
    folder_ = TempFolderUnique(prefix_);
    ASSERT_FALSE(folder_.empty());
    ScriptSetFolder(folder_.c_str());
    ClockUseVirtual(1000);
    if (emptyCommands_) FreeCommands();
    ScriptHostInit();
  }
  void TearDown() override {
    ScriptHostShutdown();
    FreeScriptFunctions();
    FreeCommands();
    ScriptSetFolder(nullptr);
    std::filesystem::remove_all(folder_);
  }

  // folder_/NAME.lua with these bytes.
  void Write(const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen((folder_ + "/" + name + ".lua").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  std::string folder_;

 private:
  std::string prefix_;
  bool emptyCommands_;
};
