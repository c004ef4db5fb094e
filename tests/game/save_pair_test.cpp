// Saves that a kill interrupts: the record and the high scores land together, a kill at any
// step leaves the old pair or the new one for the next start, and the next start finishes or
// clears away what the kill left; a saved file that is there but cannot be read is never
// replaced. In the game folder and in the player's own folder alike.
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo, chmod
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, _exit, geteuid

#include <cstdlib>  // setenv
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/progress.h"
#include "platform/user_files.h"
#include "tests/support/test_folder.h"

namespace fs = std::filesystem;

namespace {
int g_killAtStep = 0;
void KillAtStep(int step) {
  if (step == g_killAtStep) _exit(0);
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process id that no process has any more.
long DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

class SavePair : public GameFolderTest, public testing::WithParamInterface<bool> {
 protected:
  SavePair() : GameFolderTest("tumbrix_save_pair") {}
  void SetUp() override {
    GameFolderTest::SetUp();
    UserFilesReset();
    if (PerUser()) {
      setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
      UserFilesSetPerUser(true, false);
    }
  }
  void TearDown() override {
    ProgressSetSaveStepHook(nullptr);
    UserFilesReset();
    unsetenv("XDG_DATA_HOME");
    GameFolderTest::TearDown();
  }
  bool PerUser() const { return GetParam(); }
  // Where the saves are written.
  fs::path Saves() const { return PerUser() ? folder_ / "data/tumbrix2" : folder_ / "resources"; }

  // A later run's start (the notice comes once the window is there), and the game screen's
  // read of the high scores.
  void Start() {
    testing::internal::CaptureStderr();
    ProgressLoadSettings(false);
    ProgressReportSaveProblem();
    ProgressReadHighScores();
    m_errors = testing::internal::GetCapturedStderr();
  }
  // A level completed: its all-clear and its high score change together, then both are saved.
  bool Complete(int level, int32_t score) {
    ProgressRecord().allClear[0][level] = 1;
    ProgressHighScores().level[0][level] = score;
    ProgressMarkHighScoresChanged();
    return ProgressSave(true, true, true, true);
  }
  int Leftovers() const {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Saves())) {
      count += entry.path().filename().string().find(".tmp") != std::string::npos;
    }
    return count;
  }
  std::string m_errors;
};

TEST_P(SavePair, AKillAtAnyStepLeavesTheOldPairOrTheNew) {
  // The old pair: level 0 cleared with 1000.
  Start();
  ASSERT_TRUE(Complete(0, 1000));
  for (int step = 0; step <= 4; ++step) {
    // A run that clears level 1 with 5000 and is killed at this step of its save.
    pid_t pid = fork();
    if (pid == 0) {
      Start();
      g_killAtStep = step;
      ProgressSetSaveStepHook(KillAtStep);
      if (step == 0) _exit(0);  // killed before the save began
      Complete(1, 5000);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    Start();
    EXPECT_EQ(ProgressRecord().allClear[0][0], 1) << "step " << step;
    EXPECT_EQ(ProgressHighScores().level[0][0], 1000) << "step " << step;
    // Both of the new save or neither: from step 3 on the high scores are in place.
    const bool landed = step >= 3;
    EXPECT_EQ(ProgressRecord().allClear[0][1], landed ? 1 : 0) << "step " << step;
    EXPECT_EQ(ProgressHighScores().level[0][1], landed ? 5000 : 0) << "step " << step;
    EXPECT_EQ(Leftovers(), 0) << "step " << step;
    // Back to the old pair for the next step.
    ProgressRecord().allClear[0][1] = 0;
    ProgressHighScores().level[0][1] = 0;
    ASSERT_TRUE(ProgressSave(true, true, true, true));
  }
}

TEST_P(SavePair, StartClearsOnlyOurOwnLeftoversOfEndedProcesses) {
  Start();
  ASSERT_TRUE(Complete(0, 1000));
  const std::string record = Slurp(Saves() / "gamestate.dat");
  const long dead = DeadPid();
  const std::string live = std::to_string(getppid());
  struct Case {
    std::string name;
    std::string bytes;
    bool stays;
  } cases[] = {
      {"gamestate.dat.tmp" + std::to_string(dead), std::string(100, '\x05'), false},  // torn
      {"translation.txt.tmp" + std::to_string(dead), "half", false},
      {"hiscoreuser.dat.tmp" + std::to_string(dead), std::string(584, '\x05'), false},
      {"gamestate.dat.tmp" + live, std::string(388, '\x05'), true},  // a running game's save
      {"notes.tmpx", "a file of someone else's naming", true},
      {"notes.tmp", "", true},
  };
  for (const Case& c : cases) std::ofstream(Saves() / c.name, std::ios::binary) << c.bytes;
  Start();
  for (const Case& c : cases) EXPECT_EQ(fs::exists(Saves() / c.name), c.stays) << c.name;
  EXPECT_EQ(Slurp(Saves() / "gamestate.dat"), record) << "no leftover replaced the record";
  // A link by the name of a whole record temporary is never taken for the record, and goes.
  const fs::path elsewhere = folder_ / "elsewhere.dat";
  std::ofstream(elsewhere, std::ios::binary) << std::string(388, '\x06');
  const fs::path link = Saves() / ("gamestate.dat.tmp" + std::to_string(dead) + ".Lk0Lk0");
  fs::create_symlink(elsewhere, link);
  Start();
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(Saves() / "gamestate.dat"), record);
  EXPECT_EQ(Slurp(elsewhere), std::string(388, '\x06'));
  // A whole record of an ended process that is older than the one in place is stale too.
  const fs::path old = Saves() / ("gamestate.dat.tmp" + std::to_string(dead));
  std::ofstream(old, std::ios::binary) << std::string(388, '\x05');
  fs::last_write_time(old, fs::last_write_time(Saves() / "gamestate.dat") - std::chrono::hours(1));
  Start();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(Slurp(Saves() / "gamestate.dat"), record);
}

TEST_P(SavePair, AnUnreadableSaveIsNeverReplaced) {
  struct Case {
    const char* file;
    const char* kind;
  } cases[] = {
      {"gamestate.dat", "folder"},
      {"hiscoreuser.dat", "folder"},
      {"gamestate.dat", "pipe"},  // read without waiting for a writer
      {"gamestate.dat", "no permission"},
      {"hiscoreuser.dat", "no permission"},
  };
  for (const Case& c : cases) {
    if (std::string(c.kind) == "no permission" && geteuid() == 0) continue;  // root reads all
    fs::remove_all(Saves());
    fs::create_directories(Saves());
    UserFilesReset();
    if (PerUser()) UserFilesSetPerUser(true, false);
    Start();
    ASSERT_TRUE(Complete(0, 1000));
    const fs::path path = Saves() / c.file;
    const std::string before = Slurp(path);
    if (std::string(c.kind) == "folder") {
      fs::remove(path);
      fs::create_directories(path / "inside");
    } else if (std::string(c.kind) == "pipe") {
      fs::remove(path);
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      fs::permissions(path, fs::perms::none);
    }
    Start();
    EXPECT_TRUE(ProgressSaveBlocked()) << c.file << " " << c.kind;
    EXPECT_NE(m_errors.find("cannot read its saved game"), std::string::npos) << m_errors;
    EXPECT_FALSE(Complete(1, 5000)) << "a run that cannot read its save saves nothing";
    EXPECT_FALSE(ProgressSave(true, true, true, true));
    if (std::string(c.kind) == "folder") {
      EXPECT_TRUE(fs::is_directory(path / "inside"));
    } else if (std::string(c.kind) == "pipe") {
      EXPECT_TRUE(fs::is_fifo(path));
    } else {
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(Slurp(path), before) << c.file;
    }
    EXPECT_EQ(Leftovers(), 0);
    fs::remove_all(path);
  }
}

INSTANTIATE_TEST_SUITE_P(GameFolderAndPlayerFolder, SavePair, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "PlayerFolder" : "GameFolder";
                         });
}  // namespace
