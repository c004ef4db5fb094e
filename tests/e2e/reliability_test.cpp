// End-to-end: the real executable, headless, stopped by signals the way a desktop stops it.
// SIGTERM and SIGINT quit the normal way (the saves of a normal shutdown, exit 0).
#include <gtest/gtest.h>
#include <fcntl.h>     // open
#include <signal.h>    // kill
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, execve
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
class ReliabilityRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_reliability_" + std::string(info->name()) + "_" +
              std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Starts tumbrix2 headless in the background with a script; returns its process id.
  pid_t Start(const std::string& script) {
    WriteText(m_root / "script.txt", script);
    std::vector<std::string> words = {TUMBRIX2_EXE, "--headless", "--data",
                                      (m_root / "game").string(), "--script",
                                      (m_root / "script.txt").string()};
    std::string config = "XDG_CONFIG_HOME=" + (m_root / "config").string();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      if (chdir(m_root.c_str()) != 0) _exit(120);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(&word[0]);
      argv.push_back(nullptr);
      char audio[] = "SDL_AUDIODRIVER=dummy";
      char* environment[] = {&config[0], audio, nullptr};
      execve(argv[0], argv.data(), environment);
      _exit(121);
    }
    return pid;
  }

  // Waits up to 60 s for a file the run writes.
  bool WaitFor(const fs::path& path) {
    for (int turn = 0; turn < 6000 && !fs::exists(path); ++turn) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
  }

  fs::path m_root;
};

TEST_F(ReliabilityRun, TerminationSignalsQuitTheNormalWay) {
  for (int number : {SIGTERM, SIGINT}) {
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    const fs::path saved = m_root / "game/resources/gamestate.dat";
    // The game screen is up (it saves when it goes), then frames without end.
    pid_t pid = Start("wait 3300\ndump ready.json\nframes 100000000\n");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor(m_root / "ready.json")) << "signal " << number;
    ASSERT_FALSE(fs::exists(saved));
    ASSERT_EQ(kill(pid, number), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << number << " ended the process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << number;
    EXPECT_EQ(fs::file_size(saved), 388u) << "signal " << number;
    EXPECT_EQ(fs::file_size(m_root / "game/resources/hiscoreuser.dat"), 584u);
  }
}
}  // namespace
