// End-to-end: the game as a player gets it from `make install`. The installed tree is made
// read-only and the installed executable runs with a fresh HOME and no --data: it finds its data
// in ../share/tumbrix2, plays a prepared level to its completion with the stored solution, keeps
// the saves in ~/.local/share/tumbrix2 (the glyph caches in ~/.cache/tumbrix2), writes nothing
// into the installed tree, and a later run resumes the progress (the level's all-clear and high
// score).
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/progress.h"
#include "level_script.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
std::string Click(int x, int y) {
  std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nframes 2\nclick " + at + "\nframes 20\n";
}
// The menu path to the easy target levels of the normal board, then the level start card's start
// (the button centres of the generated layouts).
const std::string kToEasyLevels = "wait 3300\n" + Click(54, 92) + Click(400, 286) + Click(400, 174);
const std::string kStart = Click(400, 376);

int System(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Installed : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("tumbrix2_install_" + std::to_string(getpid()));
    System("chmod -R u+w '" + root_.string() + "' 2>/dev/null");
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "maker/resources");
    // The script maker replays the level in this process and saves what it plays: a copy of the
    // level files of its own.
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(VEXEL_GAME_DIR) / "resources")) {
      std::string name = file.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".dat" && name.find("_") == 2) {
        fs::copy_file(file.path(), root_ / "maker/resources" / name);
      }
    }
  }
  void TearDown() override {
    System("chmod -R u+w '" + root_.string() + "'");
    if (!HasFailure()) fs::remove_all(root_);
  }

  // The installed executable from root_, HOME its own, no XDG variable set, no --data.
  int Run(const std::string& scriptText) {
    fs::path script = root_ / ("script" + std::to_string(++runs_) + ".txt");
    WriteText(script, scriptText);
    return System("cd '" + root_.string() + "' && env -u XDG_DATA_HOME -u XDG_CACHE_HOME " +
                  "-u XDG_CONFIG_HOME HOME='" + (root_ / "home").string() +
                  "' SDL_AUDIODRIVER=dummy '" + (root_ / "dest/usr/bin/tumbrix2").string() +
                  "' --headless --script '" + script.string() + "' > /dev/null 2> '" +
                  (root_ / "stderr.txt").string() + "'");
  }
  GameStateRecord Saved() {
    std::string bytes = ReadText(root_ / "home/.local/share/tumbrix2/gamestate.dat");
    GameStateRecord record{};
    ProgressRecordDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record);
    return record;
  }

  fs::path root_;
  int runs_ = 0;
};
}  // namespace

TEST_F(Installed, ReadOnlyInstallPlaysAndKeepsProgressInTheHomeFolder) {
  ASSERT_EQ(System("DESTDIR='" + (root_ / "dest").string() + "' '" CMAKE_COMMAND "' --install '" +
                   VEXEL_BINARY_DIR + "' --prefix /usr > '" + (root_ / "install.log").string() +
                   "'"),
            0)
      << ReadText(root_ / "install.log");
  const fs::path share = root_ / "dest/usr/share";
  for (const char* path : {"tumbrix2/resources/01_0.dat", "tumbrix2/icon.ico",
                           "applications/io.github.tumbrix.Tumbrix2.desktop",
                           "metainfo/io.github.tumbrix.Tumbrix2.metainfo.xml",
                           "icons/hicolor/16x16/apps/io.github.tumbrix.Tumbrix2.png",
                           "icons/hicolor/512x512/apps/io.github.tumbrix.Tumbrix2.png",
                           "man/man6/tumbrix2.6"}) {
    EXPECT_TRUE(fs::exists(share / path)) << path;
  }
  ASSERT_EQ(System("chmod -R a-w '" + (root_ / "dest").string() + "'"), 0);

  // The first run (introduction), then the first easy level played to its all-clear.
  ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << ReadText(root_ / "stderr.txt");
  std::string script, error;
  ASSERT_TRUE(LevelScriptMake(std::string(VEXEL_SOURCE_DIR) + "/data/levels",
                              (root_ / "maker").string(), 0, false, true, kToEasyLevels + kStart,
                              script, error))
      << error;
  ASSERT_EQ(Run(script + "dump done.json\n"), 0) << ReadText(root_ / "stderr.txt");
  std::string done = ReadText(root_ / "done.json");
  EXPECT_EQ(DumpField(done, "screens"), "[1, 9]") << "the completion screen";
  const std::string score = DumpField(done, "score");
  EXPECT_GT(std::atoi(score.c_str()), 0);
  const fs::path saves = root_ / "home/.local/share/tumbrix2";
  EXPECT_EQ(fs::file_size(saves / "gamestate.dat"), 388u);
  EXPECT_EQ(fs::file_size(saves / "hiscoreuser.dat"), 584u);
  EXPECT_TRUE(fs::exists(saves / "translation.txt"));
  EXPECT_FALSE(fs::is_empty(root_ / "home/.cache/tumbrix2")) << "the glyph caches";
  GameStateRecord record = Saved();
  EXPECT_EQ(record.allClear[0][0], 1);

  // Nothing was written into the installed tree.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(share / "tumbrix2")) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name != "gamestate.dat" && name != "hiscoreuser.dat" &&
                name != "translation.txt" && entry.path().extension() != ".dds")
        << entry.path();
  }

  // A later run resumes: the level start card shows the high score just made, and the run is
  // not a first run. The translation table the first run gathered is left as it is.
  const std::string table = ReadText(saves / "translation.txt");
  const fs::file_time_type tableTime = fs::last_write_time(saves / "translation.txt");
  ASSERT_EQ(Run(kToEasyLevels + "dump resume.json\nquit\n"), 0) << ReadText(root_ / "stderr.txt");
  EXPECT_EQ(ReadText(saves / "translation.txt"), table);
  EXPECT_TRUE(fs::last_write_time(saves / "translation.txt") == tableTime)
      << "the translation table was written again";
  std::string resume = ReadText(root_ / "resume.json");
  EXPECT_EQ(DumpField(resume, "screens"), "[1, 10]") << "the level start card";
  EXPECT_EQ(DumpField(resume, "first_run"), "false");
  EXPECT_EQ(DumpField(resume, "level_hiscore"), score);
}
