// Listening by measurement: the music's level, loudness and its range, brightness, width, loop
// seam and how alike its sections are; every
// effect's level, start and DC; and a capture of busy play through the real executable that
// must never reach full scale. The capture is kept as build/sound_check/busy_play.wav.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/progress.h"
#include "level_script.h"
#include "tests/data/sound_measure.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kMusic = std::string(VEXEL_GAME_DIR) + "/sound/music/crystal.ogg";
const std::string kEffects = std::string(VEXEL_GAME_DIR) + "/sound/autosounds/";

// Every effect the game plays.
const char* const kEffectNames[] = {
    "click",     "land",           "gravity",        "combo",        "cascade",
    "explosionsmall", "explosionmedium", "explosionbig", "goodcombo", "allclear",
    "cheercrowd", "ahhhcrowd",     "5secs",          "completedskill", "completedhiscore",
    "over",      "select",         "selected",       "normal",
};

double Db(double linear) { return 20 * std::log10(std::max(linear, 1e-9)); }

const Pcm& Music() {
  static Pcm music;
  static bool read = false;
  if (!read) {
    std::string error;
    EXPECT_TRUE(PcmRead(kMusic, music, &error)) << error;
    read = true;
  }
  return music;
}

Pcm Effect(const std::string& name) {
  Pcm pcm;
  std::string error;
  EXPECT_TRUE(PcmRead(kEffects + name + ".wav", pcm, &error)) << error;
  return pcm;
}

TEST(SoundLevels, MusicIsLongBrightWideAndLoopsWithoutASeam) {
  const Pcm& music = Music();
  ASSERT_EQ(music.channels, 2);
  ASSERT_GT(music.Frames(), size_t(music.rate) * 4);
  EXPECT_GE(double(music.Frames()) / music.rate, 180.0) << "three minutes before it repeats";
  EXPECT_LE(Db(PcmPeak(music)), -3.0) << "the music leaves the effects no headroom";
  // Bright enough to sound clear, and a real stereo image rather than mono in two channels.
  EXPECT_GE(PcmShareAbove(music, 2000), 0.05) << "energy above 2 kHz";
  EXPECT_GE(PcmWidth(music), 0.03) << "side share of the energy";
  // The loop: the last second and the first are heard at the same level, and the step from
  // the last frame to the first is no larger than the music's own steps.
  Seam seam = PcmSeam(music);
  EXPECT_LE(std::fabs(seam.levelDb), 1.5) << "level jump at the loop point";
  EXPECT_LE(seam.step, seam.step99) << "step at the loop point";
  // And in the same colours: every octave band of the last second within 1.5 dB of the first's.
  const size_t second = size_t(music.rate);
  std::vector<double> last = PcmBandsDb(music, music.Frames() - second, second);
  std::vector<double> first = PcmBandsDb(music, 0, second);
  for (size_t band = 0; band < first.size(); ++band) {
    EXPECT_NEAR(last[band], first[band], 1.5) << "octave band " << band;
  }
}

// Heard for an hour without tiring: cut into sections of four bars (9.6 s), no section is heard
// again almost alike (a correlation of 0.9 or more with an earlier one) more than four times, and
// no two neighbours are alike, the last and the first included (the loop).
TEST(SoundLevels, MusicSectionsAreNotHeardTwiceAlike) {
  const std::vector<std::vector<double>> alike = PcmSectionCorrelations(Music(), 9.6);
  ASSERT_EQ(alike.size(), 20u);
  int distinct = 0;
  for (size_t a = 0; a < alike.size(); ++a) {
    bool fresh = true;
    for (size_t b = 0; b < a; ++b) fresh = fresh && alike[a][b] < 0.9;
    distinct += fresh ? 1 : 0;
    const size_t next = (a + 1) % alike.size();
    EXPECT_LT(alike[a][next], 0.9) << "sections " << a << " and " << next << " in a row";
  }
  EXPECT_GE(distinct, 16) << "sections unlike every one before them";
}

TEST(SoundLevels, MusicLoudnessByTheR128Meter) {
  Loudness loudness;
  std::string error;
  if (!FfmpegAvailable()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
  ASSERT_TRUE(LoudnessMeasure(kMusic, loudness, &error)) << error;
  EXPECT_NEAR(loudness.integrated, -20.0, 1.0) << "integrated loudness, LUFS";
  EXPECT_LE(loudness.truePeak, -3.0) << "true peak, dBFS";
  // Quiet passages and full ones: a piece that breathes, not one level throughout.
  EXPECT_GE(loudness.range, 6.0) << "loudness range, LU";
  EXPECT_LE(loudness.range, 10.0) << "loudness range, LU";
}

// Each effect starts at once, clean, with room under full scale for the music beside it (the
// mixer turns many at once down together: the busy play capture below holds that).
TEST(SoundLevels, EveryEffectStartsAtOnceWithoutOffsetOrClipping) {
  for (const char* name : kEffectNames) {
    SCOPED_TRACE(name);
    Pcm pcm = Effect(name);
    ASSERT_GT(pcm.Frames(), 0u);
    EXPECT_GT(Db(PcmPeak(pcm)), -30.0) << "practically silent";
    EXPECT_LT(Db(PcmPeak(pcm)), -6.0) << "leaves the music no room";
    EXPECT_LT(PcmDcOffset(pcm), 0.001) << "DC offset";
    EXPECT_LT(PcmLeadingSilence(pcm, 0.001), 0.003) << "starts late (leading silence)";
  }
}

// At equal volumes the effects a player must hear are as loud as the music, within 3 LU: the
// loudest 400 ms of each (a mono effect plays in both channels: 3 LU more than the file alone)
// against the music's integrated loudness. The menus' and the landing sounds sit lower, but not
// out of hearing.
TEST(SoundLevels, EffectsAreHeardAtTheMusicsLoudness) {
  if (!FfmpegAvailable()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
  Loudness music;
  std::string error;
  ASSERT_TRUE(LoudnessMeasure(kMusic, music, &error)) << error;
  const char* const mustHear[] = {"click", "gravity", "combo", "cascade", "goodcombo",
                                  "explosionsmall", "explosionmedium", "explosionbig", "5secs",
                                  "allclear", "cheercrowd", "ahhhcrowd", "completedskill",
                                  "completedhiscore"};
  const char* const quieter[] = {"land", "over", "select", "selected", "normal"};
  auto played = [&](const char* name) {
    Loudness effect;
    EXPECT_TRUE(LoudnessMeasure(kEffects + name + ".wav", effect, &error)) << error;
    return effect.momentaryMax + (Effect(name).channels == 1 ? 3.01 : 0.0);
  };
  for (const char* name : mustHear) {
    EXPECT_NEAR(played(name), music.integrated, 3.0) << name << ", LUFS as played";
  }
  for (const char* name : quieter) {
    const double level = played(name);
    EXPECT_LE(level, music.integrated) << name;
    EXPECT_GE(level, music.integrated - 10.0) << name;
  }
}

// Each effect is heard as its event: a light click, rising combo and cascade sounds, a warning
// of five beeps, completion stings that rise and a failure that sinks.
double Rise(const Pcm& pcm) {  // the spectral centre of the middle against that of the start
  double length = double(pcm.Frames()) / pcm.rate;
  return PcmCentroidHz(pcm, length / 3, length / 2) / PcmCentroidHz(pcm, 0, length / 6);
}

int Beeps(const Pcm& pcm) {  // bursts separated by near silence, in 10 ms windows
  size_t window = size_t(pcm.rate) / 100;
  std::vector<double> levels;
  for (size_t at = 0; at + window <= pcm.Frames(); at += window) {
    levels.push_back(std::pow(10.0, PcmRmsDb(pcm, at, window) / 20));
  }
  double top = *std::max_element(levels.begin(), levels.end());
  int bursts = 0;
  bool inside = false;
  for (double level : levels) {
    if (!inside && level > top * 0.5) ++bursts;
    if (level > top * 0.5) inside = true;
    if (level < top * 0.1) inside = false;
  }
  return bursts;
}

TEST(SoundLevels, EachEffectSoundsLikeItsEvent) {
  Pcm click = Effect("click");
  double clickSeconds = double(click.Frames()) / click.rate;
  EXPECT_LE(clickSeconds, 0.1) << "the turn's click is short";
  EXPECT_GT(PcmCentroidHz(click, 0, clickSeconds), 1500) << "and light";
  for (const char* name : {"combo", "cascade", "completedskill", "completedhiscore", "allclear"}) {
    EXPECT_GT(Rise(Effect(name)), 1.1) << name << " rises";
  }
  Pcm failure = Effect("ahhhcrowd");
  double length = double(failure.Frames()) / failure.rate;
  EXPECT_LT(PcmCentroidHz(failure, length * 5 / 6, length), 0.8 * PcmCentroidHz(failure, 0, length / 3))
      << "the failure sinks";
  EXPECT_EQ(Beeps(Effect("5secs")), 5) << "the warning counts down five seconds";
}

// The capture of busy play: a first run, then a returning player with the small board unlocked
// plays the first small-board target level from the menus through its level start card to the
// completion with the level's stored solution (cascades, combos, explosions, falling tiles).
class BusyPlay : public testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::path(testing::TempDir()) / ("tumbrix2_busy_" + std::to_string(getpid()));
    RunFolderMake(m_root, RUN_FOLDER_FRESH_SAVES);
    fs::create_directories(m_root / "maker" / "resources");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(m_root);
  }
  int Run(const std::string& scriptText, const std::string& options = "") {
    return GameRun(m_root, options + " " + GameScript(m_root, ++m_runs, scriptText), &m_errors);
  }
  fs::path m_root;
  std::string m_errors;
  int m_runs = 0;
};

std::string Click(int x, int y) {
  std::string at = std::to_string(x) + " " + std::to_string(y);
  return "move " + at + "\nframes 2\nclick " + at + "\nframes 20\n";
}

TEST_F(BusyPlay, SixtySecondsOfPlayNeverReachFullScale) {
  ASSERT_EQ(Run("wait 3300\nquit\n"), 0) << m_errors;
  std::string bytes = ReadText(m_root / "game/resources/gamestate.dat");
  GameStateRecord record{};
  ProgressRecordDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record);
  record.music = 1;
  record.bonusSmall = 1;
  uint8_t encoded[388];
  ProgressRecordEncode(record, encoded);
  std::ofstream(m_root / "game/resources/gamestate.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(encoded), sizeof encoded);
  // The script maker plays the level in this process and saves there: a folder of its own.
  for (const fs::directory_entry& file : fs::directory_iterator(m_root / "game" / "resources")) {
    fs::copy_file(file.path(), m_root / "maker" / "resources" / file.path().filename());
  }
  // New game, small board target levels, easy, start.
  const std::string prelude =
      "wait 3300\n" + Click(54, 92) + Click(514, 286) + Click(400, 174) + Click(400, 376);
  std::string script, error;
  ASSERT_TRUE(LevelScriptMake(std::string(VEXEL_SOURCE_DIR) + "/data/levels",
                              (m_root / "maker").string(), 0, true, false, prelude, script, error))
      << error;
  fs::path capture = fs::path(VEXEL_BINARY_DIR) / "sound_check" / "busy_play.wav";
  fs::create_directories(capture.parent_path());
  // 3750 frames of 16 ms: one minute, ending on the completion screen.
  ASSERT_EQ(Run(script + "dump played.json\nwait 60000\n",
                "--max-frames 3750 --audio-capture '" + capture.string() + "'"),
            0)
      << m_errors;
  std::string played = DumpField(ReadText(m_root / "played.json"), "sounds");
  for (const char* name : {"\"cascade\"", "\"combo\"", "\"explosionbig\"", "\"land\"",
                           "\"cheercrowd\""}) {
    EXPECT_NE(played.find(name), std::string::npos) << name << " was not played: " << played;
  }
  EXPECT_EQ(DumpField(ReadText(m_root / "played.json"), "screens"), "[1, 9]") << "completed";
  Pcm pcm;
  ASSERT_TRUE(PcmRead(capture.string(), pcm, &error)) << error;
  EXPECT_NEAR(double(pcm.Frames()) / pcm.rate, 60.0, 0.5);
  EXPECT_EQ(PcmFullScale(pcm), 0u) << "samples at full scale in " << capture;
  EXPECT_LE(Db(PcmPeak(pcm)), -1.0 + 0.05) << "peak of the capture, dBFS";
  EXPECT_GT(Db(PcmPeak(pcm)), -20.0) << "the capture is practically silent";
  // The mix as heard: the music's loudness with the effects over it, still bright.
  EXPECT_GE(PcmShareAbove(pcm, 2000), 0.04) << "energy above 2 kHz in the mix";
  if (!FfmpegAvailable()) GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
  Loudness loudness;
  ASSERT_TRUE(LoudnessMeasure(capture.string(), loudness, &error)) << error;
  EXPECT_NEAR(loudness.integrated, -19.0, 3.0) << "integrated loudness of the capture, LUFS";
}

}  // namespace
