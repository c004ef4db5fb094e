// End-to-end at the edges: starts that cannot work end at once with one clear line and exit code
// 1 (no display, a folder without the game, a capture file that cannot be written); a returning
// player whose saved record is gone gets the first run's settings; the sound is silent while the
// program is in the background and the music goes on from where it stopped.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid

#include <algorithm>
#include <cstdint>
#include <cstdlib>  // system
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
class EdgeRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_edges_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // A returning player: the first-run marker is there.
  void MarkReturning() {
    fs::create_directories(m_root / "config/tumbrix2");
    WriteText(m_root / "config/tumbrix2/first_run_done", "");
  }

  fs::path m_root;
};

// The exit code of a shell command (-1 when it did not exit).
int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 16-bit stereo samples of a capture file as the device writes it (44-byte header).
std::vector<int16_t> CaptureSamples(const fs::path& path) {
  std::string bytes = ReadText(path);
  std::vector<int16_t> samples;
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                           (static_cast<uint8_t>(bytes[at + 1]) << 8)));
  }
  return samples;
}

TEST_F(EdgeRun, StartsThatCannotWorkEndAtOnceWithOneLineAndExitCodeOne) {
  const fs::path empty = m_root / "empty";
  fs::create_directories(empty);
  // A copy of the game folder that lacks one layout.
  const fs::path partial = m_root / "partial";
  fs::create_directories(partial / "resources");
  for (const fs::directory_entry& entry : fs::directory_iterator(m_root / "game/resources")) {
    if (entry.path().filename() != "options.but") fs::copy(entry.path(), partial / "resources");
  }
  const std::string script = GameScript(m_root, 1, "dump ran.json\n");
  const std::string game = (m_root / "game").string();
  struct Case {
    const char* what;
    std::string command;  // run from m_root with its config folder
    std::string message;
  };
  const std::string exe = std::string("'") + TUMBRIX2_EXE + "'";
  const Case cases[] = {
      {"no display at all",
       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe + " --data '" + game + "' " + script,
       "tumbrix2: no display: set DISPLAY or WAYLAND_DISPLAY, or run with --headless"},
      {"a named video driver that does not start",
       "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=nosuchdriver " + exe + " --data '" + game + "' " +
           script,
       "tumbrix2: no display: the video driver 'nosuchdriver' did not open"},
      {"an empty game folder", exe + " --headless --data '" + empty.string() + "' " + script,
       "Tumbrix 2 Install Is Corrupted: Please uninstall and reinstall Tumbrix 2 (the game folder " +
           empty.string() + " has no resources/title.but)"},
      {"a game folder without one layout", exe + " --headless --data '" + partial.string() + "' " + script,
       "(the game folder " + partial.string() + " has no resources/options.but)"},
      {"a capture in a folder that does not exist",
       exe + " --headless --data '" + game + "' --audio-capture '" + (m_root / "nowhere/mix.wav").string() +
           "' " + script,
       "tumbrix2: cannot write the audio capture " + (m_root / "nowhere/mix.wav").string()},
      {"a capture onto a folder",
       exe + " --headless --data '" + game + "' --audio-capture '" + empty.string() + "' " + script,
       "tumbrix2: cannot write the audio capture " + empty.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path errors = m_root / "errors.txt";
    std::string command = "cd '" + m_root.string() + "' && XDG_CONFIG_HOME='" + (m_root / "config").string() +
                          "' timeout 10 " + c.command + " > /dev/null 2> '" + errors.string() + "'";
    EXPECT_EQ(Shell(command), 1);
    std::string text = ReadText(errors);
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    EXPECT_FALSE(fs::exists(m_root / "ran.json"));  // not a single frame ran
  }
}

TEST_F(EdgeRun, ReturningPlayerWithoutASaveGetsTheFirstRunSettingsWithoutTheIntroduction) {
  MarkReturning();
  ASSERT_FALSE(fs::exists(m_root / "game/resources/gamestate.dat"));
  std::string errors;
  ASSERT_EQ(GameRun(m_root, GameScript(m_root, 1, "wait 3300\ndump state.json\n"), &errors), 0) << errors;
  std::string dump = ReadText(m_root / "state.json");
  EXPECT_EQ(DumpField(dump, "first_run"), "false");
  EXPECT_EQ(DumpField(dump, "screens"), "[1]");  // no introduction
  EXPECT_EQ(DumpField(dump, "renderer"), "\"d3d\"");
  EXPECT_EQ(DumpField(dump, "windowed"), "false");
  EXPECT_NE(dump.find("\"music\": {\"open\": true, \"playing\": true}"), std::string::npos)
      << DumpField(dump, "music");
  // Saved at the end: pointer, music and renderer on, full screen.
  std::string record = ReadText(m_root / "game/resources/gamestate.dat");
  ASSERT_EQ(record.size(), 388u);
  const char expected[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(record.substr(352, 20), std::string(expected, sizeof expected));
}

// The same session with and without time in the background (focus lost, then minimised): the
// mix of the one is the mix of the other with silence where the program was away, sample for
// sample, so the music went on from where it stopped and no stale slice looped meanwhile.
TEST_F(EdgeRun, SilentInTheBackgroundAndTheMusicGoesOnWhereItStopped) {
  MarkReturning();
  struct Away {
    const char* what;
    const char* leave;
    const char* back;
  };
  const Away aways[] = {{"focus lost", "focus off", "focus on"}, {"minimised", "minimise", "restore"}};
  for (const Away& away : aways) {
    SCOPED_TRACE(away.what);
    std::string errors;
    const std::string start = "wait 3300\nframes 100\ndump away.json\n";
    ASSERT_EQ(GameRun(m_root, "--audio-capture plain.wav " + GameScript(m_root, 1, start + "frames 100\n"),
                      &errors),
              0)
        << errors;
    fs::remove(m_root / "game/resources/gamestate.dat");  // the same start for the second run
    ASSERT_EQ(GameRun(m_root, "--audio-capture away.wav " +
                                  GameScript(m_root, 2, start + away.leave + "\nwait 2000\n" + away.back +
                                                            "\nframes 100\n"),
                      &errors),
              0)
        << errors;
    fs::remove(m_root / "game/resources/gamestate.dat");
    std::string dump = ReadText(m_root / "away.json");
    ASSERT_NE(dump.find("\"music\": {\"open\": true, \"playing\": true}"), std::string::npos);
    const size_t leftAt = std::stoul(DumpField(dump, "clock_ms")) * 22050 / 1000 * 2;
    const size_t gap = 2000 * 22050 / 1000 * 2;
    std::vector<int16_t> plain = CaptureSamples(m_root / "plain.wav");
    std::vector<int16_t> withGap = CaptureSamples(m_root / "away.wav");
    ASSERT_EQ(withGap.size(), plain.size() + gap);
    ASSERT_GT(plain.size(), leftAt);
    size_t loud = 0;
    for (size_t i = leftAt - 22050; i < leftAt; ++i) loud += plain[i] != 0;
    EXPECT_GT(loud, 20000u) << "the music plays before the program goes away";
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + leftAt, withGap.begin()));
    EXPECT_TRUE(std::all_of(withGap.begin() + leftAt, withGap.begin() + leftAt + gap, [](int16_t v) { return v == 0; }))
        << "sound while in the background";
    EXPECT_TRUE(std::equal(plain.begin() + leftAt, plain.end(), withGap.begin() + leftAt + gap))
        << "the music does not go on where it stopped";
  }
}

// Sounds no one here wrote, played through the game: an alsa-utils WAV file as the "over" of a
// menu button under the pointer and a sound-theme-freedesktop Ogg file as the music.
TEST_F(EdgeRun, RealWorldSoundFilesPlayThroughTheGame) {
  const fs::path wave = "/usr/share/sounds/alsa/Front_Center.wav";
  const fs::path track = "/usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga";
  if (!fs::exists(wave) || !fs::exists(track)) {
    GTEST_SKIP() << "needs " << wave << " (alsa-utils) and " << track << " (sound-theme-freedesktop)";
  }
  MarkReturning();
  const fs::path sound = m_root / "game/sound";
  fs::remove(sound);  // the link to the generated sounds
  fs::create_directories(sound / "autosounds");
  fs::create_directories(sound / "music");
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VEXEL_GAME_DIR) / "sound/autosounds")) {
    if (entry.path().filename() != "over.wav") fs::create_symlink(entry.path(), sound / "autosounds" / entry.path().filename());
  }
  fs::copy_file(wave, sound / "autosounds/over.wav");
  fs::copy_file(track, sound / "music/crystal.ogg");
  std::string errors;
  ASSERT_EQ(GameRun(m_root, "--audio-capture mix.wav " +
                                GameScript(m_root, 1, "wait 3300\ndump before.json\nmove 54 92\nframes 20\n"
                                                      "dump after.json\nwait 1000\n"),
                    &errors),
            0)
      << errors;
  EXPECT_NE(ReadText(m_root / "before.json").find("\"music\": {\"open\": true, \"playing\": true}"),
            std::string::npos);
  EXPECT_NE(DumpField(ReadText(m_root / "after.json"), "sounds").find("\"over\""), std::string::npos)
      << DumpField(ReadText(m_root / "after.json"), "sounds");
  // The mix from the game screen on is the track, not silence; the same run without the pointer
  // on the button mixes the same until the move and differs from it: the voice was heard.
  std::vector<int16_t> mix = CaptureSamples(m_root / "mix.wav");
  const size_t from = std::stoul(DumpField(ReadText(m_root / "before.json"), "clock_ms")) * 22050 / 1000 * 2;
  ASSERT_GT(mix.size(), from + 22050 * 2);
  size_t heard = static_cast<size_t>(std::count_if(mix.begin() + from, mix.end(), [](int16_t v) { return v != 0; }));
  EXPECT_GT(heard, (mix.size() - from) / 2);
  fs::remove(m_root / "game/resources/gamestate.dat");
  ASSERT_EQ(GameRun(m_root, "--audio-capture still.wav " +
                                GameScript(m_root, 2, "wait 3300\nframes 20\nwait 1000\n"), &errors),
            0)
      << errors;
  std::vector<int16_t> still = CaptureSamples(m_root / "still.wav");
  ASSERT_EQ(still.size(), mix.size());
  EXPECT_TRUE(std::equal(mix.begin(), mix.begin() + from, still.begin()));
  EXPECT_FALSE(std::equal(mix.begin() + from, mix.end(), still.begin() + from));
}

// A start with no sound device (ALSA asked for a card that is not there) prints nothing from the
// sound library; with TUMBRIX_DEBUG=1 one line says that the game plays silent.
TEST_F(EdgeRun, NoSoundDeviceIsOneDeveloperLineAndNoLibraryNoise) {
  MarkReturning();
  const fs::path errors = m_root / "errors.txt";
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "TUMBRIX_DEBUG=1" : "normal start");
    std::string command = "cd '" + m_root.string() + "' && XDG_CONFIG_HOME='" + (m_root / "config").string() +
                          "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CARD=99 TUMBRIX_DEBUG=" +
                          (debug ? "1" : "0") + " timeout 20 '" + TUMBRIX2_EXE + "' --windowed --max-frames 5 --data '" +
                          (m_root / "game").string() + "' > /dev/null 2> '" + errors.string() + "'";
    ASSERT_EQ(Shell(command), 0);
    std::string text = ReadText(errors);
    EXPECT_EQ(text.find("ALSA"), std::string::npos) << text;
    if (debug) {
      EXPECT_NE(text.find("no sound device: the game plays silent\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
}
}  // namespace
