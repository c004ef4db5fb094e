// The game's own readers and writers go through the player's folders: an installed game saves
// its record and its translation table there under the game's folder name, reads them back there,
// and tells a save that cannot be written once, in the game's own words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/board.h"
#include "game/progress.h"
#include "i18n/translation.h"
#include "platform/user_files.h"
#include "tests/support/player_folders.h"

namespace fs = std::filesystem;

namespace {
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A game folder (resources/, fonts/) as the working directory, and the player's XDG folders.
class UserFiles : public PlayerFoldersTest {
 protected:
  void SetUp() override {
    PlayerFoldersTest::SetUp();
    UserFilesReset();
  }
  void TearDown() override {
    UserFilesReset();
    GameSetDataFolder("");
    TranslationSetFiles(nullptr, nullptr);
    PlayerFoldersTest::TearDown();
  }
};
}  // namespace

TEST_F(UserFiles, ProgressAndTranslationGoThroughThePlayersFolder) {
  GameSetDataFolder("");
  UserFilesSetPerUser(true, true);
  // The game folder's own translation table is read until the player has a copy.
  Spill(root_ / "game/resources/translation.txt",
        std::string(TranslationKey("Source")) + "\nSource\n->shipped\n10,arial\n");
  TranslationSetFiles("resources/translation.txt", "resources");
  EXPECT_STREQ(TranslationLookup("Source", nullptr), "shipped");
  TranslationAdd("Hello", "Hallo", "12,arial");
  EXPECT_TRUE(fs::exists(root_ / "data/tumbrix2/translation.txt"));
  EXPECT_STREQ(TranslationLookup("Hello", nullptr), "Hallo");
  // The player's copy starts from the game folder's table, which stays as it was.
  EXPECT_STREQ(TranslationLookup("Source", nullptr), "shipped");
  EXPECT_EQ(Slurp(root_ / "game/resources/translation.txt").find("Hello"), std::string::npos);

  ProgressLoadSettings(false);
  ProgressReadHighScores();
  ProgressRecord().groupCompleted[1][2] = 1;
  ProgressMarkHighScoresChanged();
  ProgressHighScores().relaxed = 4321;
  ASSERT_TRUE(ProgressSave(true, true, true, true));
  EXPECT_EQ(Slurp(root_ / "data/tumbrix2/gamestate.dat").size(), 388u);
  EXPECT_EQ(Slurp(root_ / "data/tumbrix2/hiscoreuser.dat").size(), 584u);
  EXPECT_FALSE(fs::exists(root_ / "game/resources/gamestate.dat"));
  ProgressLoadSettings(false);
  ProgressReadHighScores();
  EXPECT_EQ(ProgressRecord().groupCompleted[1][2], 1);
  EXPECT_EQ(ProgressHighScores().relaxed, 4321);
  EXPECT_FALSE(UserFileSaveFailureReported());
}

TEST_F(UserFiles, SaveThatCannotBeWrittenIsToldOnce) {
  // A file where the player's folder should be: no place to save, even for root.
  Spill(root_ / "blocked", "");
  setenv("XDG_DATA_HOME", (root_ / "blocked").c_str(), 1);
  UserFilesSetPerUser(true, true);
  GameSetDataFolder("");
  ProgressLoadSettings(false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ProgressSave(true, true, true, true));
  EXPECT_FALSE(UserFileSave("resources/hiscoreuser.dat", "x", 1));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(UserFileSaveFailureReported());
  EXPECT_NE(said.find("cannot save"), std::string::npos) << said;
  EXPECT_NE(said.find((root_ / "blocked").string()), std::string::npos) << said;
  // In the game's words, under its caption, for its own folder.
  EXPECT_NE(said.find("Tumbrix 2: Tumbrix 2 cannot save its files: " +
                      (root_ / "blocked/tumbrix2: ").string()),
            std::string::npos)
      << said;
  // One message for the whole run, however many saves fail.
  EXPECT_EQ(said.find("cannot save"), said.rfind("cannot save")) << said;
  // The game folder was not written behind the player's back.
  EXPECT_FALSE(fs::exists(root_ / "game/resources/gamestate.dat"));
}
