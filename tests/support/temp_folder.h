// A private folder for a test that reads and writes files: one per process and test under the
// system's temporary folder, made afresh (and removed by the test afterwards). Engine only: tests
// that link the engine alone may use it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // getpid: a folder of this process only

#include <filesystem>
#include <string>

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

// A new folder <temp>/<prefix>_XXXXXX with a name no one else has (mkdtemp); "" when none could
// be made. The temporary folder is $TMPDIR: under ctest a private one of the build tree.
inline std::string TempFolderUnique(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  return mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
}
