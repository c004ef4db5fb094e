// The per-user settings file: defaults for what is missing or damaged, and a rewrite that keeps
// what it does not know.
#include "platform/user_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/game_names.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {
// Gives each test an empty configuration folder of its own. The settings are held in state shared
// by the whole process, so SetUp points XDG_CONFIG_HOME and the program names at the test's folder
// and resets that state before a test body runs.
class UserSettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    m_config = fs::path(testing::TempDir()) / ("user_settings_" + std::to_string(getpid()));
    // A process id can come round again, so a folder left by an earlier run that broke off is
    // cleared first.
    fs::remove_all(m_config);
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", m_config.c_str(), 1), 0);
    ProgramNamesSet(kGameNames);
    UserSettingsReset();
  }
  void TearDown() override { fs::remove_all(m_config); }

  // Binary mode and the string's own length let carriage returns and zero bytes reach the file
  // unchanged.
  void Write(const std::string& text) {
    fs::create_directories(m_config / "tumbrix2");
    std::ofstream(m_config / "tumbrix2" / "settings.ini", std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a comparison with the expected text
  // then fails.
  std::string Read() {
    std::ifstream in(m_config / "tumbrix2" / "settings.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_config;
};
}  // namespace

TEST_F(UserSettingsFile, PathFollowsTheConfigurationFolder) {
  EXPECT_EQ(UserSettingsPath(), (m_config / "tumbrix2" / "settings.ini").string());
}

TEST_F(UserSettingsFile, MissingFileGivesDefaultsAndSavingMakesTheFolders) {
  EXPECT_FALSE(UserSettingsLoad());
  EXPECT_EQ(UserSettingsGetInt("music_volume", 100, 0, 100), 100);
  UserSettingsSetInt("music_volume", 40);
  ASSERT_TRUE(UserSettingsSave());
  EXPECT_EQ(Read(), "music_volume=40\n");
  for (const fs::directory_entry& entry : fs::directory_iterator(m_config / "tumbrix2")) {
    EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary is left behind";
  }
  // The reset drops the value held in memory, so the 40 below has to come from the file.
  UserSettingsReset();
  EXPECT_TRUE(UserSettingsLoad());
  EXPECT_EQ(UserSettingsGetInt("music_volume", 100, 0, 100), 40);
}

// A file that is there but is not read (longer than any settings file, a folder by its name) gives
// the defaults, and this run's settings never replace it.
TEST_F(UserSettingsFile, AFileThatIsNotReadIsNeverReplaced) {
  Write("music_volume=40\n");
  const fs::path file = m_config / "tumbrix2" / "settings.ini";
  // The cast is needed because 3 << 30 is 3221225472, more than a 32-bit int holds. The first
  // bytes still say music_volume=40, yet the default 100 is expected.
  fs::resize_file(file, uint64_t(3) << 30);  // sparse: refused by its size, never read
  EXPECT_FALSE(UserSettingsLoad());
  EXPECT_EQ(UserSettingsGetInt("music_volume", 100, 0, 100), 100);
  UserSettingsSetInt("music_volume", 10);
  EXPECT_FALSE(UserSettingsSave());
  EXPECT_EQ(fs::file_size(file), uint64_t(3) << 30);
  fs::remove(file);
  // The child keeps the folder from being empty, so a plain remove or rename could not quietly
  // clear it away.
  fs::create_directories(file / "inside");
  EXPECT_FALSE(UserSettingsLoad());
  UserSettingsSetInt("music_volume", 10);
  EXPECT_FALSE(UserSettingsSave());
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST_F(UserSettingsFile, DamagedValuesFallBackToTheirDefaults) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {
      {"70", 70}, {" 30 ", 30}, {"0", 0}, {"100", 100}, {"101", 100}, {"-10", 100},
      {"50%", 100}, {"", 100}, {"abc", 100}, {"99999999999999999999", 100}, {"\x01\xff", 100},
  };
  // Out of range means the default, not the nearest limit: -10 gives 100, where clamping would
  // give 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Write(std::string("effects_volume=") + c.value + "\n");
    UserSettingsLoad();
    EXPECT_EQ(UserSettingsGetInt("effects_volume", 100, 0, 100), c.expected);
  }
}

TEST_F(UserSettingsFile, RewriteKeepsCommentsUnknownKeysAndGarbageInPlace) {
  // The s suffix keeps the bytes after \x00, where a plain literal would be cut off. The last line
  // has no line break on purpose.
  Write("# my settings\r\n"
        "language = de\r\n"
        "\r\n"
        "music_volume=abc\n"
        "not a setting\n"
        "; old style comment\n"
        "music_volume=20\n"
        "\x00\x01 binary \xfe"s);
  ASSERT_TRUE(UserSettingsLoad());
  std::string language;
  ASSERT_TRUE(UserSettingsGet("language", &language));
  EXPECT_EQ(language, "de");
  EXPECT_EQ(UserSettingsGetInt("music_volume", 100, 0, 100), 100) << "the first line of a key counts";
  UserSettingsSetInt("music_volume", 60);
  UserSettingsSetInt("effects_volume", 90);
  UserSettingsSet("bad key!", "x");           // refused: not a key
  UserSettingsSet("note", "two\nlines");      // kept on one line
  ASSERT_TRUE(UserSettingsSave());
  // Line ends become \n and the last line gains one, while untouched lines keep their spacing.
  // Only the first music_volume line changes, the one that is read back. New keys follow at the
  // end in the order they were set.
  EXPECT_EQ(Read(), "# my settings\n"
                    "language = de\n"
                    "\n"
                    "music_volume=60\n"
                    "not a setting\n"
                    "; old style comment\n"
                    "music_volume=20\n"
                    "\x00\x01 binary \xfe\n"
                    "effects_volume=90\n"
                    "note=two lines\n"s);
}

TEST_F(UserSettingsFile, NoPlaceForTheFileIsNoCrash) {
  // A file where the folder should be: nothing can be read or written.
  fs::create_directories(m_config);
  std::ofstream(m_config / "tumbrix2") << "in the way";
  EXPECT_FALSE(UserSettingsLoad());
  UserSettingsSetInt("music_volume", 10);
  EXPECT_FALSE(UserSettingsSave());
  // A failed save does not undo the setting: 10 still holds for this run.
  EXPECT_EQ(UserSettingsGetInt("music_volume", 100, 0, 100), 10);
}
