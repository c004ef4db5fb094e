// End-to-end: the real executable, headless under the virtual clock. The title leaves after three
// seconds for the game screen, with the introduction over it on the first run only; bad scripts
// and options end with exit code 2 before any frame.
#include <gtest/gtest.h>
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // getpid
#include <cstdlib>     // system, atoi
#include <cstring>     // strlen
#include <filesystem>
#include <string>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// A private run folder: config/ for the first-run marker, game/ with links to the generated data
// and its own copy of resources/ (the game saves there at exit).
class HeadlessRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = fs::path(testing::TempDir()) /
             ("tumbrix2_e2e_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    RunFolderMake(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Runs tumbrix2 with the arguments; returns its exit code, stderr in m_errors.
  int Run(const std::string& arguments, const fs::path& data = fs::path()) {
    return GameRun(m_root, arguments, &m_errors, data);
  }

  // Each call writes its own file, so that several scripts can be prepared before running.
  std::string Script(const std::string& text) { return GameScript(m_root, ++m_scripts, text); }

  // "X Y" of the centre of a layer-0 button of a layout in a dump, or "" when it is not there.
  std::string ButtonCentre(const std::string& dump, const std::string& layout, int id) {
    std::string key = "{\"id\": " + std::to_string(id) + ", \"layout\": \"" + layout + "\"";
    for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
      std::string button = dump.substr(at, dump.find('}', at) - at);
      auto number = [&](const char* name) {
        size_t field = button.find(std::string("\"") + name + "\": ");
        if (field == std::string::npos) return -1;
        return std::atoi(button.c_str() + field + strlen(name) + 4);
      };
      if (number("layer") != 0) continue;
      return std::to_string(number("x") + number("w") / 2) + " " +
             std::to_string(number("y") + number("h") / 2);
    }
    return std::string();
  }

  fs::path m_root;
  std::string m_errors;
  int m_scripts = 0;
};

TEST_F(HeadlessRun, FirstRunShowsTheIntroductionOverTheGameLaterRunsDoNot) {
  std::string script =
      Script("wait 2900\ndump early.json\nwait 300\ndump late.json\nshot late.png\n");
  ASSERT_EQ(Run(script), 0) << m_errors;
  std::string early = ReadText(m_root / "early.json");
  std::string late = ReadText(m_root / "late.json");
  EXPECT_EQ(DumpField(early, "screens"), "[14]");
  EXPECT_EQ(DumpField(late, "screens"), "[1, 4]");
  EXPECT_EQ(DumpField(late, "first_run"), "true");
  EXPECT_EQ(DumpField(late, "clock_ms"), "3216");  // 182 frames to pass 2900 ms, then 19 more
  EXPECT_EQ(DumpField(late, "frame"), "201");
  EXPECT_EQ(DumpField(late, "frame_ms"), "15");
  EXPECT_TRUE(fs::file_size(m_root / "late.png") > 0);

  ASSERT_EQ(Run("--renderer ddraw --windowed " + Script("wait 3200\ndump again.json\n")), 0)
      << m_errors;
  std::string again = ReadText(m_root / "again.json");
  EXPECT_EQ(DumpField(again, "screens"), "[1]");
  EXPECT_EQ(DumpField(again, "first_run"), "false");
  EXPECT_EQ(DumpField(again, "renderer"), "\"ddraw\"");
  EXPECT_EQ(DumpField(again, "windowed"), "true");
}

TEST_F(HeadlessRun, FrameLimitAndFrameLengthGiveTheVirtualClock) {
  ASSERT_EQ(Run("--frame-ms 10 " + Script("frames 50\ndump a.json\n")), 0) << m_errors;
  std::string dump = ReadText(m_root / "a.json");
  EXPECT_EQ(DumpField(dump, "frame"), "50");
  EXPECT_EQ(DumpField(dump, "clock_ms"), "500");
  EXPECT_EQ(DumpField(dump, "frame_ms"), "9");  // the average still climbs towards 10
  // Without a script the frame limit ends the run the normal way; the captured mix covers the
  // virtual time of the run (60 frames of 16 ms at the device's rate, 16-bit stereo).
  ASSERT_EQ(Run("--max-frames 60 --audio-capture capture.wav"), 0) << m_errors;
  std::string wave = ReadText(m_root / "capture.wav");
  ASSERT_GE(wave.size(), 44u);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(wave.substr(8, 4), "WAVE");
  const double expectedBytes = 0.96 * 22050 * 4;
  EXPECT_NEAR(static_cast<double>(wave.size() - 44), expectedBytes, expectedBytes * 0.05);
}

TEST_F(HeadlessRun, IdleTimeRunsNoFramesAndLeavesNoLongFrame) {
  // Full screen (the first run's mode), minimised for a minute, then restored; then the same
  // with the focus lost and regained in a window.
  std::string script = Script(
      "frames 100\nminimise\nwait 60000\nframes 5\nrestore\nframes 1\ndump restored.json\n"
      "focus off\nwait 1000\nfocus on\nframes 1\ndump focused.json\n");
  ASSERT_EQ(Run("--fullscreen " + script), 0) << m_errors;
  std::string restored = ReadText(m_root / "restored.json");
  EXPECT_EQ(DumpField(restored, "frame"), "101");          // none while minimised
  EXPECT_EQ(DumpField(restored, "clock_ms"), "61616");     // the minute passed all the same
  EXPECT_EQ(DumpField(restored, "frame_ms"), "15");        // and stayed out of the frame time
  EXPECT_EQ(DumpField(restored, "windowed"), "false");
  std::string focused = ReadText(m_root / "focused.json");
  EXPECT_EQ(DumpField(focused, "frame"), "102");
  EXPECT_EQ(DumpField(focused, "clock_ms"), "62632");
  EXPECT_EQ(DumpField(focused, "frame_ms"), "15");
}

TEST_F(HeadlessRun, SameScriptSameFirstRunSameDumpAndPicture) {
  std::string script = Script(
      "wait 3300\nclick 400 300\ndrag 150 100 300 100\nkey ESC\nwait 500\n"
      "dump run.json\nshot run.png\n");
  ASSERT_EQ(Run(script), 0) << m_errors;
  std::string firstDump = ReadText(m_root / "run.json");
  std::string firstShot = ReadText(m_root / "run.png");
  fs::remove_all(m_root / "config");  // a first run again
  fs::create_directories(m_root / "config");
  ASSERT_EQ(Run(script), 0) << m_errors;
  EXPECT_EQ(ReadText(m_root / "run.json"), firstDump);
  EXPECT_TRUE(ReadText(m_root / "run.png") == firstShot) << "the pictures differ";
}

TEST_F(HeadlessRun, ExitButtonsLeaveTheGameTheNormalWay) {
  // Later run: Exit on the game screen's menu, Keep Playing, Exit again, Quit; the quit ends the
  // run before the script's last dump. Button positions are read from the run's own dumps.
  fs::create_directories(m_root / "config/tumbrix2");
  WriteText(m_root / "config/tumbrix2/first_run_done", "");
  ASSERT_EQ(Run("--windowed " + Script("wait 3300\ndump menu.json\n")), 0) << m_errors;
  std::string exit = ButtonCentre(ReadText(m_root / "menu.json"), "RESOURCES/MAIN_BUTTONS.BUT", 3);
  ASSERT_FALSE(exit.empty());
  ASSERT_EQ(Run("--windowed " + Script("wait 3300\nclick " + exit + "\nwait 500\n"
                                       "dump confirm.json\n")),
            0)
      << m_errors;
  std::string confirm = ReadText(m_root / "confirm.json");
  EXPECT_EQ(DumpField(confirm, "screens"), "[1, 7]");
  std::string stay = ButtonCentre(confirm, "RESOURCES/EXIT.BUT", 1);
  std::string quit = ButtonCentre(confirm, "RESOURCES/EXIT.BUT", 2);
  ASSERT_FALSE(stay.empty());
  ASSERT_FALSE(quit.empty());
  std::string script = Script("wait 3300\nclick " + exit + "\nwait 500\nclick " + stay +
                              "\nwait 100\ndump back.json\nclick " + exit +
                              "\nwait 500\nclick " + quit + "\nwait 100\ndump never.json\n");
  ASSERT_EQ(Run("--windowed " + script), 0) << m_errors;
  EXPECT_EQ(DumpField(ReadText(m_root / "back.json"), "screens"), "[1]");
  EXPECT_FALSE(fs::exists(m_root / "never.json"));
}

TEST_F(HeadlessRun, BadScriptsAndOptionsEndBeforeAnyFrame) {
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {Script("dump before.json\nwait 10\nbogus 1\n"), "script:3: unknown command 'bogus'"},
      {Script("click 10\n"), "script:1: 'click' takes X Y"},
      {"--script '" + (m_root / "missing.txt").string() + "'", "cannot read the script"},
      {"--frame-ms 0", "--frame-ms needs"},
      {"--no-such-option", "unknown option '--no-such-option'"},
      // What echoes the input shows its control bytes escaped, never to the terminal.
      {Script("\x1b]0;owned\x07" "bogus 1\n"), "unknown command '\\x1b]0;owned\\x07bogus'"},
      {"'--\x1b[2J\xc2\x9b" "1m\xffx'", "unknown option '--\\x1b[2J\\xc2\\x9b1m\\xffx'"},
      {"--script '" + (m_root / "\x1b[31mgone\ntxt").string() + "'", "\\x1b[31mgone\\ntxt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
    EXPECT_NE(m_errors.find(c.message), std::string::npos) << m_errors;
    EXPECT_EQ(m_errors.find_first_of("\x1b\x07\x9b"), std::string::npos) << m_errors;
  }
  EXPECT_FALSE(fs::exists(m_root / "before.json"));  // not even the first line ran
}

TEST_F(HeadlessRun, ExecutableFolderIsTheGameFolderWhereverStartedFrom) {
  // Started from another folder without --data: the layouts are found beside the executable.
  // Only the title runs (nothing is saved into the build's game folder).
  fs::path script = m_root / "title.txt";
  WriteText(script, "frames 5\ndump title.json\n");
  std::string command = "cd '" + m_root.string() + "' && XDG_CONFIG_HOME='" +
                        (m_root / "config").string() + "' '" + TUMBRIX2_EXE +
                        "' --headless --script '" + script.string() + "' 2> /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string dump = ReadText(m_root / "title.json");
  EXPECT_EQ(DumpField(dump, "screens"), "[14]");
  EXPECT_NE(dump.find("\"RESOURCES/TITLE.BUT\""), std::string::npos) << dump.substr(0, 400);
}

}  // namespace
