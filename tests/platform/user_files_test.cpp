// Where the written files live: the game folder of a portable copy, the player's XDG folders for
// an installed game (reads fall back to the game folder's copy), and the one message of a save
// that cannot be written anywhere. The saves, the translation table and the glyph caches all go
// through this one layer (the game's own readers and writers through it: tests/game).
#include "platform/user_files.h"

#include <gtest/gtest.h>
#include <grp.h>       // setgroups
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // geteuid, fork, setuid, lchown

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/game_names.h"
#include "tests/support/player_folders.h"

namespace fs = std::filesystem;

namespace {
// A game folder (resources/, fonts/) as the working directory, and the player's XDG folders.
class UserFiles : public PlayerFoldersTest {
 protected:
  void SetUp() override {
    PlayerFoldersTest::SetUp();
    ProgramNamesSet(kGameNames);
    UserFilesReset();
  }
  void TearDown() override {
    UserFilesReset();
    PlayerFoldersTest::TearDown();
  }
};
}  // namespace

TEST_F(UserFiles, PlacesOfReadsAndWrites) {
  struct Case {
    bool perUser;
    UserFileKind kind;
    bool ownCopy;          // the player's folder already holds the file
    const char* read;      // relative to the test's root
    const char* write;
  };
  const Case cases[] = {
      {false, USER_FILE_SAVE, true, "game/resources/gamestate.dat", "game/resources/gamestate.dat"},
      {true, USER_FILE_SAVE, false, "game/resources/gamestate.dat", "data/tumbrix2/gamestate.dat"},
      {true, USER_FILE_SAVE, true, "data/tumbrix2/gamestate.dat", "data/tumbrix2/gamestate.dat"},
      {true, USER_FILE_CACHE, false, "game/fonts/arial_20.dds", "cache/tumbrix2/arial_20.dds"},
      {true, USER_FILE_CACHE, true, "cache/tumbrix2/arial_20.dds", "cache/tumbrix2/arial_20.dds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    fs::remove_all(root_ / "data");
    fs::remove_all(root_ / "cache");
    const char* game = c.kind == USER_FILE_SAVE ? "resources/gamestate.dat" : "fonts\\arial_20.dds";
    if (c.ownCopy) {
      Spill(root_ / (c.kind == USER_FILE_SAVE ? "data" : "cache") / "tumbrix2" /
                fs::path(c.write).filename(), "own");
    }
    UserFilesSetPerUser(c.perUser, c.perUser);
    std::string read = UserFileReadPath(game, c.kind);
    std::string write = UserFileWritePath(game, c.kind);
    EXPECT_EQ(fs::path(read).is_absolute() ? fs::path(read) : root_ / "game" / read,
              root_ / c.read);
    EXPECT_EQ(fs::path(write).is_absolute() ? fs::path(write) : root_ / "game" / write,
              root_ / c.write);
    // The player's folder exists once a write place has been asked for.
    if (c.perUser) {
      EXPECT_TRUE(fs::is_directory(fs::path(write).parent_path()));
    }
  }
}

TEST_F(UserFiles, XdgDefaultsAndRelativeValues) {
  setenv("HOME", root_.c_str(), 1);
  struct Case { const char* data; const char* cache; const char* wantData; const char* wantCache; };
  const Case cases[] = {
      {nullptr, nullptr, ".local/share/tumbrix2", ".cache/tumbrix2"},
      {"relative/data", "", ".local/share/tumbrix2", ".cache/tumbrix2"},  // not valid: ignored
  };
  for (const Case& c : cases) {
    if (c.data) setenv("XDG_DATA_HOME", c.data, 1); else unsetenv("XDG_DATA_HOME");
    if (c.cache) setenv("XDG_CACHE_HOME", c.cache, 1); else unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(UserFilesFolder(USER_FILE_SAVE), (root_ / c.wantData).string());
    EXPECT_EQ(UserFilesFolder(USER_FILE_CACHE), (root_ / c.wantCache).string());
  }
}

TEST_F(UserFiles, ChoiceByInstallAndWritableFolders) {
  UserFilesChoose(false);  // the test's own folder: writable
  EXPECT_FALSE(UserFilesPerUser(USER_FILE_SAVE));
  EXPECT_FALSE(UserFilesPerUser(USER_FILE_CACHE));
  UserFilesChoose(true);   // an installed tree is never written, even when it could be
  EXPECT_TRUE(UserFilesPerUser(USER_FILE_SAVE));
  EXPECT_TRUE(UserFilesPerUser(USER_FILE_CACHE));
  // A game folder whose resources/ its user may not write. NOTE: root writes anywhere, and the
  // tests run as root on CI: then the game folder is given to an unprivileged user, who makes the
  // choice in a process of its own.
  const uid_t nobody = 65534;
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(lchown((root_ / "game").c_str(), nobody, nobody), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_ / "game")) {
      ASSERT_EQ(lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
    }
  }
  pid_t child = fork();
  if (child == 0) {
    if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
      _exit(8);
    }
    if (geteuid() == 0) _exit(9);
    std::error_code failed;
    fs::permissions(root_ / "game/resources", fs::perms::owner_write, fs::perm_options::remove,
                    failed);
    if (failed) _exit(10);
    UserFilesChoose(false);
    _exit((UserFilesPerUser(USER_FILE_SAVE) ? 0 : 1) | (UserFilesPerUser(USER_FILE_CACHE) ? 2 : 0));
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::permissions(root_ / "game/resources", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_LT(WEXITSTATUS(status), 8) << "the unprivileged user could not be taken";
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "saves in an unwritable game folder";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "glyph caches away from a writable fonts/";
}

TEST_F(UserFiles, SaveThatCannotBeWrittenIsToldOnceInTheProgramsWords) {
  // A file where the player's folder should be: no place to save, even for root.
  Spill(root_ / "blocked", "");
  setenv("XDG_DATA_HOME", (root_ / "blocked").c_str(), 1);
  struct Case {
    ProgramNames names;
    const char* opening;  // the caption, then the words
    const char* folder;   // the program's own below the blocked one
  } cases[] = {
      {kGameNames, "Tumbrix 2: Tumbrix 2 cannot save its files: ", "tumbrix2"},
      {{"hello", "Hello", nullptr, ""}, "Hello: Vexel cannot save its files: ", "hello"},
      {{}, "Vexel: Vexel cannot save its files: ", "vexel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening);
    ProgramNamesSet(c.names);
    UserFilesReset();
    UserFilesSetPerUser(true, true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UserFileSave("resources/gamestate.dat", "x", 1));
    EXPECT_FALSE(UserFileSave("resources/hiscoreuser.dat", "x", 1));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(UserFileSaveFailureReported());
    EXPECT_EQ(said.find(c.opening + (root_ / "blocked" / c.folder).string() + ": "), 0u) << said;
    // One message for the whole run, however many saves fail.
    EXPECT_EQ(said.find("cannot save"), said.rfind("cannot save")) << said;
    EXPECT_FALSE(fs::exists(root_ / "game/resources/gamestate.dat"));
  }
}
