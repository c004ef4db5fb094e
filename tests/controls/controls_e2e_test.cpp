// End-to-end runs of the real executable, headless, for play without a mouse and the volume
// settings: prepared levels completed with the keyboard alone and with the gamepad alone (their
// stored solutions as key and pad scripts), the menus from the title to a started game with keys
// only, keyboard moves on a line with a static block and while tiles die, the volume controls of
// the options, what the capture holds at volume 0, and that the settings survive a restart.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/progress.h"
#include "gui/layout.h"
#include "level_script.h"
#include "level_text.h"
#include "platform/files.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// "X Y" a little inside the top-left corner of a button of a layout of the game folder.
std::string At(const std::string& layout, int id) {
  return ButtonSpot(VEXEL_GAME_DIR, layout, id);
}

std::string Click(const std::string& layout, int id) {
  std::string at = At(layout, id);
  return "move " + at + "\nframes 2\nclick " + at + "\nframes 20\n";
}

// The text of one object field of a dump, braces included ("" when absent).
std::string DumpObject(const std::string& dump, const std::string& key) {
  size_t at = dump.find("\"" + key + "\": {");
  if (at == std::string::npos) return "";
  at = dump.find('{', at);
  return dump.substr(at, dump.find('}', at) - at + 1);
}

// The 16-bit stereo samples of a capture file (the device's own 44-byte header).
std::vector<int16_t> CaptureSamples(const fs::path& path) {
  std::string bytes = ReadText(path);
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                           (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  return samples;
}

// The loudest sample between two clock times of a run (the capture begins at clock 0, 22050 Hz).
int Peak(const std::vector<int16_t>& samples, int fromMs, int toMs) {
  size_t from = static_cast<size_t>(fromMs) * 22050 / 1000 * 2;
  size_t to = std::min(samples.size(), static_cast<size_t>(toMs) * 22050 / 1000 * 2);
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

// One object field's text or a plain field's value, for either kind of field.
std::string Field(const std::string& dump, const std::string& key) {
  std::string object = DumpObject(dump, key);
  return object.empty() ? DumpField(dump, key) : object;
}

// What a keys-only player presses from the title to the level start card of target levels:
// the ring on New Game, Target Levels two down from Relaxed, the first difficulty (Easy). The
// pad does the same with its d-pad and A.
std::string ToLevelStart(LevelScriptInput input, int difficulty) {
  bool pad = input == LEVEL_INPUT_PAD;
  std::string next = pad ? "pad down\n" : "key TAB\n";
  std::string down = pad ? "pad down\n" : "key DOWN\n";
  std::string click = pad ? "pad a\n" : "key ENTER\n";
  std::string script = "wait 3300\n" + next + "dump menu.json\n" + click + "frames 30\n" + down +
                       down + "dump newgame.json\n" + click + "frames 30\n";
  for (int i = 0; i < difficulty; ++i) script += down;
  return script + "dump difficulty.json\n" + click + "frames 30\ndump start.json\n" + click +
         "frames 30\n";
}

class Controls : public testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::path(testing::TempDir()) / ("tumbrix2_controls_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    // The first run (with its introduction) is had once here; the tests start from a later run.
    ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }
  int Run(const std::string& script, const std::string& extra = "") {
    return GameRun(m_root, GameScript(m_root, ++m_runs, script) + extra, &m_errors);
  }
  std::string Dump(const std::string& name) { return ReadText(m_root / name); }

  GameStateRecord SavedRecord() {
    std::string bytes = ReadText(m_root / "game/resources/gamestate.dat");
    GameStateRecord record{};
    ProgressRecordDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record);
    return record;
  }
  // The next target level of the normal board is `level` (its group's earlier ones done).
  void FurthestLevel(int level) {
    GameStateRecord record = SavedRecord();
    for (int g = 0; g < 3; ++g) record.groupCompleted[0][g] = g < level / 12 ? 1 : 0;
    record.furthestLevel[0] = level;
    uint8_t bytes[388];
    ProgressRecordEncode(record, bytes);
    WriteText(m_root / "game/resources/gamestate.dat", std::string(bytes, bytes + sizeof bytes));
  }
  // The level's stored target solution as a script of that input, after `prelude`. The script
  // maker plays in this process and saves: it gets a copy of the resources of its own.
  std::string LevelScript(int level, LevelScriptInput input, const std::string& prelude) {
    fs::path maker = m_root / "maker";
    fs::create_directories(maker / "resources");
    for (const fs::directory_entry& file : fs::directory_iterator(m_root / "game/resources")) {
      fs::copy_file(file.path(), maker / "resources" / file.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
    std::string script, error;
    EXPECT_TRUE(LevelScriptMake(std::string(VEXEL_SOURCE_DIR) + "/data/levels", maker.string(),
                                level, false, false, prelude, script, error, input))
        << error;
    return script;
  }

  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};
}  // namespace

// The options' steps change the volume at once and in steps of 10; the file keeps them for the
// next run; at music 0 the capture is silent while only the music plays, and an effect is heard.
TEST_F(Controls, VolumeZeroSilencesTheMusicNotTheEffectsAndSurvivesARestart) {
  // Music at full volume is heard while the game waits on its idle board.
  const std::string listen = "wait 3300\ndump quiet_from.json\nwait 1500\ndump quiet_to.json\n" +
                             Click("main_buttons", 1) + "dump effect_to.json\n";
  ASSERT_EQ(Run(listen, " --audio-capture '" + (m_root / "full.wav").string() + "'"), 0) << m_errors;
  int quietFrom = std::atoi(DumpField(Dump("quiet_from.json"), "clock_ms").c_str());
  int quietTo = std::atoi(DumpField(Dump("quiet_to.json"), "clock_ms").c_str());
  ASSERT_GT(quietTo, quietFrom + 1000);
  EXPECT_GT(Peak(CaptureSamples(m_root / "full.wav"), quietFrom, quietTo), 1000) << "music heard";

  // Music down ten steps (and once more, which stays at 0), effects down one and up two.
  std::string steps = "wait 3300\n" + Click("main_buttons", 2);
  for (int i = 0; i < 11; ++i) steps += Click("options", 13);
  steps += "dump music0.json\n" + Click("options", 16) + "dump effects90.json\n" +
           Click("options", 17) + Click("options", 17) + "dump options.json\n";
  ASSERT_EQ(Run(steps), 0) << m_errors;
  EXPECT_EQ(DumpObject(Dump("music0.json"), "volume"), "{\"music\": 0, \"effects\": 100}");
  EXPECT_EQ(DumpObject(Dump("effects90.json"), "volume"), "{\"music\": 0, \"effects\": 90}");
  EXPECT_EQ(DumpObject(Dump("options.json"), "volume"), "{\"music\": 0, \"effects\": 100}");
  EXPECT_NE(Dump("options.json").find("\"text\": \"Music Volume: 0%\""), std::string::npos);
  std::string file = ReadText(m_root / "config/tumbrix2/settings.ini");
  EXPECT_NE(file.find("music_volume=0\n"), std::string::npos) << file;
  EXPECT_NE(file.find("effects_volume=100\n"), std::string::npos) << file;

  // The next run starts at music 0: silence while the music plays unheard, then the button's sounds.
  ASSERT_EQ(Run(listen, " --audio-capture '" + (m_root / "muted.wav").string() + "'"), 0) << m_errors;
  EXPECT_EQ(DumpObject(Dump("quiet_to.json"), "volume"), "{\"music\": 0, \"effects\": 100}");
  EXPECT_NE(Dump("quiet_to.json").find("\"playing\": true"), std::string::npos) << "music plays";
  quietFrom = std::atoi(DumpField(Dump("quiet_from.json"), "clock_ms").c_str());
  quietTo = std::atoi(DumpField(Dump("quiet_to.json"), "clock_ms").c_str());
  int effectTo = std::atoi(DumpField(Dump("effect_to.json"), "clock_ms").c_str());
  std::vector<int16_t> muted = CaptureSamples(m_root / "muted.wav");
  EXPECT_EQ(Peak(muted, quietFrom, quietTo), 0) << "music at 0 is silent";
  EXPECT_GT(Peak(muted, quietTo, effectTo), 1000) << "the button's sounds are heard";
}

// A damaged settings file means full volume, and the game rewrites only what it changes.
TEST_F(Controls, DamagedSettingsFileMeansFullVolume) {
  fs::create_directories(m_root / "config/tumbrix2");
  WriteText(m_root / "config/tumbrix2/settings.ini",
            "# kept\nmusic_volume=loud\neffects_volume=250\nlanguage=de\n\x01\x02\n");
  ASSERT_EQ(Run("wait 3300\ndump start.json\n" + Click("main_buttons", 2) + Click("options", 16)),
            0)
      << m_errors;
  EXPECT_EQ(DumpObject(Dump("start.json"), "volume"), "{\"music\": 100, \"effects\": 100}");
  EXPECT_EQ(ReadText(m_root / "config/tumbrix2/settings.ini"),
            "# kept\nmusic_volume=loud\neffects_volume=90\nlanguage=de\n\x01\x02\n");
}

// A prepared level completed with the keyboard alone, and again with the gamepad alone: from the
// title through the menus by the focus ring, then the stored solution by the board cursor.
TEST_F(Controls, PreparedLevelIsCompletedWithTheKeyboardAloneAndWithThePadAlone) {
  const int kLevel = 3;  // level 4 of the easy group: its first move turns a row with a static block
  for (LevelScriptInput input : {LEVEL_INPUT_KEYS, LEVEL_INPUT_PAD}) {
    SCOPED_TRACE(input == LEVEL_INPUT_KEYS ? "keyboard" : "gamepad");
    FurthestLevel(kLevel);
    std::string script = LevelScript(kLevel, input, ToLevelStart(input, 0)) + "dump done.json\n";
    for (const char* mouse : {"\nmove ", "\nclick ", "\ndrag ", "\ndown\n", "\nup\n"}) {
      ASSERT_EQ(script.find(mouse), std::string::npos) << "no mouse in " << mouse;
    }
    ASSERT_EQ(Run(script), 0) << m_errors;
    EXPECT_EQ(DumpField(Dump("menu.json"), "focus"), "1") << "the ring on New Game";
    EXPECT_EQ(DumpField(Dump("newgame.json"), "focus"), "5") << "on Target Levels";
    EXPECT_EQ(DumpField(Dump("start.json"), "screens"), "[1, 10]") << "the level start card";
    EXPECT_EQ(DumpField(Dump("start.json"), "level"), std::to_string(kLevel));
    std::string done = Dump("done.json");
    EXPECT_EQ(DumpField(done, "screens"), "[1, 9]") << "the completion screen";
    EXPECT_GE(std::atoi(DumpField(done, "score").c_str()), std::atoi(DumpField(done, "target").c_str()));
    EXPECT_EQ(Field(done, "board_cursor").find("\"shown\": true"), 1u);
  }
}

// Title to a running game with keys only; Escape goes back and pauses (and, as ever, does nothing
// more while paused: Enter on Resume goes on), Shift+Tab runs backwards, the pad's B cancels,
// Start pauses and A resumes.
TEST_F(Controls, MenusFromTheTitleToAStartedGameWithKeysOnly) {
  ASSERT_EQ(Run("wait 3300\nkeydown SHIFT\nkey TAB\nkeyup SHIFT\ndump exit.json\n"
                "key TAB\nkey ENTER\nframes 30\ndump newgame.json\n"
                "key ESC\nframes 30\ndump cancelled.json\n"
                "pad a\nframes 30\npad b\nframes 30\ndump pad_cancelled.json\n"
                "key ENTER\nframes 30\nkey ENTER\nframes 30\ndump playing.json\n"
                "key ESC\nframes 30\ndump paused.json\nkey ESC\nframes 30\ndump still.json\n"
                "key ENTER\nframes 30\ndump resumed.json\n"
                "pad start\nframes 30\ndump pad_paused.json\npad start\nframes 30\n"
                "pad a\nframes 30\ndump pad_resumed.json\n"),
            0)
      << m_errors;
  EXPECT_EQ(DumpField(Dump("exit.json"), "focus"), "40")
      << "Shift+Tab from nothing: the last, Statistics";
  EXPECT_EQ(DumpField(Dump("newgame.json"), "screens"), "[1, 5]");
  EXPECT_EQ(DumpField(Dump("newgame.json"), "focus"), "1") << "the new screen's first button";
  EXPECT_EQ(DumpField(Dump("cancelled.json"), "screens"), "[1]") << "Escape is Cancel";
  EXPECT_EQ(DumpField(Dump("pad_cancelled.json"), "screens"), "[1]") << "B is Cancel";
  std::string playing = Dump("playing.json");
  EXPECT_EQ(DumpField(playing, "screens"), "[1]");
  EXPECT_EQ(DumpField(playing, "idle"), "false") << "a relaxed game runs";
  EXPECT_EQ(DumpField(playing, "focus"), "-1") << "the board has the keys";
  EXPECT_EQ(DumpField(Dump("paused.json"), "screens"), "[1, 11]");
  EXPECT_EQ(DumpField(Dump("paused.json"), "focus"), "1") << "the ring waits on Resume";
  EXPECT_EQ(DumpField(Dump("still.json"), "screens"), "[1, 11]") << "Escape again does nothing";
  EXPECT_EQ(DumpField(Dump("resumed.json"), "screens"), "[1]");
  EXPECT_EQ(DumpField(Dump("pad_paused.json"), "screens"), "[1, 11]");
  EXPECT_EQ(DumpField(Dump("pad_resumed.json"), "screens"), "[1]");
}

// A keyboard move on a row with a static block turns it exactly as the mouse's one-cell drag does
// (no refusal: a drag of such a row turns too); a keyboard move while the tiles it cleared are
// still dying is refused, as a drag is.
TEST_F(Controls, KeyMoveOnAStaticLineIsTheDragsAndIsRefusedWhileTilesDie) {
  const int kLevel = 3;  // row 6 of level 4 holds its static block
  const std::string toBoard = ToLevelStart(LEVEL_INPUT_KEYS, 0) + "wait 500\n";
  const std::string settle = "wait 3000\ndump after.json\n";
  FurthestLevel(kLevel);
  ASSERT_EQ(Run(toBoard + "dump before.json\nmove 424 357\nframes 1\ndrag 424 357 466 357 160\n" +
                settle),
            0)
      << m_errors;
  std::string before = Dump("before.json");
  ASSERT_NE(DumpObject(before, "board").find("12"), std::string::npos) << "a static block on the board";
  std::string dragged = Dump("after.json");
  ASSERT_NE(dragged.find("\"click\""), std::string::npos);

  FurthestLevel(kLevel);
  // The cursor shown, two rows down to row 6, the move; then at once the same move again.
  const std::string move = "keydown SPACE\nframes 1\nkey RIGHT\nframes 2\nkeyup SPACE\nframes 1\n";
  ASSERT_EQ(Run(toBoard + "key SPACE\nkey DOWN\nkey DOWN\n" + move + "dump moved.json\n" + move +
                "dump refused.json\n" + settle),
            0)
      << m_errors;
  std::string moved = Dump("moved.json");
  EXPECT_NE(moved.find("\"click\""), std::string::npos);
  EXPECT_NE(moved.find("\"dying\": true"), std::string::npos) << "the move cleared tiles";
  std::string refused = Dump("refused.json");
  EXPECT_EQ(refused.find("\"click\""), std::string::npos) << "refused while tiles die";
  EXPECT_EQ(DumpObject(Dump("after.json"), "board"), DumpObject(dragged, "board"))
      << "the board is the drag's: the second move did nothing";
  EXPECT_EQ(Field(Dump("after.json"), "score"), Field(dragged, "score"));
}
