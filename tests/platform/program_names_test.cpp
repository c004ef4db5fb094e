// The program's names reach every place the engine puts them: the configuration folder with the
// first-run marker, the player's data and cache folders, and the variable that turns the
// developer output on; a name the program leaves empty is the engine's own.
#include "platform/program_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/first_run.h"
#include "platform/log.h"
#include "platform/user_files.h"

namespace {
class ProgramNamesTest : public testing::Test {
 protected:
  void TearDown() override {
    ProgramNamesSet({});
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
  }
};

TEST_F(ProgramNamesTest, EachFolderIsTheProgramsOwn) {
  setenv("XDG_CONFIG_HOME", "/config", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  setenv("XDG_CACHE_HOME", "/cache", 1);
  struct Case {
    ProgramNames names;
    const char* folder;
  } cases[] = {
      {{"tumbrix2", "Tumbrix 2", "TUMBRIX_DEBUG", "Tumbrix 2 cannot save its files:"}, "tumbrix2"},
      {{"hello", nullptr, nullptr, nullptr}, "hello"},
      {{"", "", "", ""}, "vexel"},
      {{}, "vexel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ProgramNamesSet(c.names);
    const std::string folder = c.folder;
    EXPECT_EQ(ConfigFolderPath(), "/config/" + folder);
    EXPECT_EQ(std::string(FirstRunMarkerPath()), "/config/" + folder + "/first_run_done");
    EXPECT_EQ(UserFilesFolder(USER_FILE_SAVE), "/data/" + folder);
    EXPECT_EQ(UserFilesFolder(USER_FILE_CACHE), "/cache/" + folder);
  }
}

TEST_F(ProgramNamesTest, TheDebugVariableIsTheProgramsOwn) {
  setenv("NAMES_TEST_ON", "1", 1);
  setenv("NAMES_TEST_OTHER", "yes", 1);  // only 1 turns it on
  unsetenv("VEXEL_DEBUG");
  struct Case {
    const char* variable;
    bool shown;
  } cases[] = {
      {"NAMES_TEST_ON", true},
      {"NAMES_TEST_OTHER", false},
      {nullptr, false},  // VEXEL_DEBUG, not set
      {"NAMES_TEST_ON", true},  // read again after a change of name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "(the engine's)");
    ProgramNamesSet({"names", "Names", c.variable, nullptr});
    testing::internal::CaptureStderr();
    DebugLog("line %d", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown ? "line 7\n" : "");
  }
}
}  // namespace
