// End-to-end runs of the real executable, headless, for play without a mouse and the volume
// settings: the volume controls of the options, what the capture holds at volume 0, and that the
// settings survive a restart.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/layout.h"
#include "platform/files.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {
// "X Y" a little inside the top-left corner of a button of a layout of the game folder.
std::string At(const std::string& layout, int id) {
  std::vector<uint8_t> bytes;
  std::string path = std::string(VEXEL_GAME_DIR) + "/resources/" + layout + ".but";
  if (!FileReadAll(path.c_str(), bytes)) return "";
  size_t offset = 0;
  ButtonRecord record;
  bool accepted = false;
  while (LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted) ==
         LAYOUT_READ_OK) {
    if (accepted && record.id == id) {
      return std::to_string(record.x + 10) + " " + std::to_string(record.y + 10);
    }
  }
  return "";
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
  EXPECT_NE(Dump("options.json").find("\"text\": \"Music: 0%\""), std::string::npos);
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
