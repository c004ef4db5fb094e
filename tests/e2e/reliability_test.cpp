// End-to-end: the real executable, headless, stopped by signals the way a desktop stops it, and
// started over what a killed run left. SIGTERM, SIGINT, SIGHUP and SIGQUIT quit the normal way
// (the saves of a normal shutdown, exit 0); a start clears away the temporaries of a save that a
// kill cut short; a save that is there but cannot be read is said once and never replaced.
#include <gtest/gtest.h>
#include <fcntl.h>     // open
#include <signal.h>    // kill
#include <sys/stat.h>  // mkfifo
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, execve
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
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

  // Starts tumbrix2 headless in the background with a script; returns its process id. Before
  // the program starts, plant (when given) is called with the id it will run under.
  pid_t Start(const std::string& script, const std::function<void(pid_t)>& plant = nullptr) {
    WriteText(m_root / "script.txt", script);
    int gate[2];
    if (pipe(gate) != 0) return -1;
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
      close(gate[1]);
      char go;
      if (read(gate[0], &go, 1) != 1) _exit(122);
      close(gate[0]);
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(&word[0]);
      argv.push_back(nullptr);
      char audio[] = "SDL_AUDIODRIVER=dummy";
      char* environment[] = {&config[0], audio, nullptr};
      execve(argv[0], argv.data(), environment);
      _exit(121);
    }
    close(gate[0]);
    if (pid > 0 && plant) plant(pid);
    if (write(gate[1], "g", 1) != 1) {
      close(gate[1]);
      return -1;
    }
    close(gate[1]);
    return pid;
  }

  // The exit status of a started run, or -1 when it has not ended within a minute (then it is
  // ended).
  int Finish(pid_t pid) {
    int status = 0;
    for (int turn = 0; turn < 6000; ++turn) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  // Every file under the run folder (links not followed) with its modification time.
  std::map<fs::path, fs::file_time_type> Files() const {
    std::map<fs::path, fs::file_time_type> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root)) {
      if (entry.is_regular_file() && !entry.is_symlink()) {
        files[fs::relative(entry.path(), m_root)] = entry.last_write_time();
      }
    }
    return files;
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
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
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

// Someone who may write into a shared game folder plants links (to a file of the player's) and
// pipes at every name a run's temporaries could be guessed by: "<file>.tmp<pid>" and "<file>.tmp"
// for each file the run writes (saves, translation table, glyph caches, dump, shot). The run is
// neither turned against the linked file nor stopped, and writes every file as usual.
TEST_F(ReliabilityRun, PlantedTemporariesAreNeitherFollowedNorWaitedOn) {
  const std::string script = "wait 3300\ndump ready.json\nshot shot.bmp\n";
  // A first run, with no translation table or glyph caches yet: it writes them all.
  auto prepare = [&] {
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES | RUN_FOLDER_OWN_FONTS);
    fs::remove(m_root / "game/resources/translation.txt");
  };
  prepare();
  const std::map<fs::path, fs::file_time_type> before = Files();
  ASSERT_EQ(Finish(Start(script)), 0);
  std::vector<fs::path> written;
  for (const auto& [path, time] : Files()) {
    auto old = before.find(path);
    if (old == before.end() || old->second != time) written.push_back(path);
  }
  for (const char* expected : {"game/resources/gamestate.dat", "game/resources/hiscoreuser.dat",
                               "game/resources/translation.txt", "ready.json", "shot.bmp"}) {
    ASSERT_NE(std::find(written.begin(), written.end(), fs::path(expected)), written.end())
        << expected;
  }
  EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](const fs::path& path) {
    return path.parent_path() == "game/fonts";
  })) << "no glyph cache written";
  for (const char* kind : {"link", "pipe"}) {
    prepare();
    const fs::path victim = m_root / "config/precious.txt";
    WriteText(victim, "the player's own file");
    pid_t pid = Start(script, [&](pid_t child) {
      for (const fs::path& path : written) {
        for (const std::string& suffix : {".tmp" + std::to_string(child), std::string(".tmp")}) {
          fs::path planted = m_root / (path.string() + suffix);
          fs::create_directories(planted.parent_path());
          if (std::string(kind) == "link") {
            fs::create_symlink(victim, planted);
          } else {
            mkfifo(planted.c_str(), 0600);
          }
        }
      }
    });
    ASSERT_GT(pid, 0);
    ASSERT_EQ(Finish(pid), 0) << kind << ": the run hung or failed";
    EXPECT_EQ(ReadText(victim), "the player's own file") << kind;
    for (const fs::path& path : written) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_root / path))) << kind << " " << path;
    }
    EXPECT_EQ(fs::file_size(m_root / "game/resources/gamestate.dat"), 388u) << kind;
  }
}

TEST_F(ReliabilityRun, StartClearsTheLeftoversOfAKilledSave) {
  RunFolderMake(m_root);
  fs::create_directories(m_root / "config/tumbrix2");
  WriteText(m_root / "config/tumbrix2/first_run_done", "");
  // A run killed outright in the middle of its saves: the temporaries stay behind.
  pid_t pid = Start("wait 3300\ndump ready.json\nframes 100000000\n");
  ASSERT_TRUE(WaitFor(m_root / "ready.json"));
  const fs::path resources = m_root / "game/resources";
  const std::string suffix = ".tmp" + std::to_string(pid);
  WriteText(resources / ("hiscoreuser.dat" + suffix), std::string(584, 'x'));
  WriteText(resources / ("gamestate.dat" + suffix), std::string(120, 'x'));
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
  const std::string record = ReadText(resources / "gamestate.dat");
  ASSERT_EQ(GameRun(m_root, "--max-frames 5"), 0);
  for (const fs::directory_entry& entry : fs::directory_iterator(resources)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << entry.path();
  }
  EXPECT_EQ(ReadText(resources / "gamestate.dat"), record);
}

// A record and high scores of 1 GiB and 3 GiB (sparse: they cost no disk) cost a later run no
// more memory than the 388 and 584 bytes it can use: under a memory limit well below their size
// the game starts, plays and saves its record at its size (the high scores are written only when
// one changes).
TEST_F(ReliabilityRun, HugeSavesAreReadAsTheirRecords) {
#ifdef __SANITIZE_ADDRESS__
  const std::string limit;  // the sanitizer's shadow memory needs more than any limit allows
#else
  const std::string limit = "ulimit -v 1000000 && ";
#endif
  for (const char* size : {"1G", "3G"}) {
    RunFolderMake(m_root);
    fs::create_directories(m_root / "config/tumbrix2");
    WriteText(m_root / "config/tumbrix2/first_run_done", "");
    const fs::path resources = m_root / "game/resources";
    for (const char* name : {"gamestate.dat", "hiscoreuser.dat"}) {
      fs::remove(resources / name);
      WriteText(resources / name, "");
      fs::resize_file(resources / name, std::stoull(size) << 30);
    }
    WriteText(m_root / "s.txt", "wait 3300\ndump game.json\n");
    const std::string command =
        limit + GameCommand(m_root, "--script '" + (m_root / "s.txt").string() + "'");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << size;
    EXPECT_EQ(WEXITSTATUS(status), 0) << size;
    EXPECT_EQ(DumpField(ReadText(m_root / "game.json"), "screens"), "[1]") << size;
    EXPECT_EQ(fs::file_size(resources / "gamestate.dat"), 388u) << size;
  }
}

TEST_F(ReliabilityRun, AnUnreadableSaveIsSaidOnceAndKept) {
  RunFolderMake(m_root);
  fs::create_directories(m_root / "config/tumbrix2");
  WriteText(m_root / "config/tumbrix2/first_run_done", "");
  // NOTE: a folder by the record's name is unreadable even to root, who reads any file.
  const fs::path record = m_root / "game/resources/gamestate.dat";
  fs::remove(record);
  fs::create_directories(record / "kept");
  std::string errors;
  WriteText(m_root / "s.txt", "wait 3300\ndump game.json\n");
  ASSERT_EQ(GameRun(m_root, "--script '" + (m_root / "s.txt").string() + "'", &errors), 0);
  size_t first = errors.find("cannot read its saved game");
  ASSERT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find("cannot read its saved game", first + 1), std::string::npos) << errors;
  EXPECT_TRUE(fs::is_directory(record / "kept"));
  EXPECT_EQ(DumpField(ReadText(m_root / "game.json"), "screens"), "[1]");
}
}  // namespace
