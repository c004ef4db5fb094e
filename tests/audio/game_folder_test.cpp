// The generated game folder through the registry and the stream, as the game starts them: every
// name the game plays is registered with four voices, and the track streams without a silent
// stretch on the null device.
#include <gtest/gtest.h>
#include <unistd.h>  // chdir, getcwd, getpid

#include <filesystem>

#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tests/audio/audio_fixture.h"

namespace {

TEST(GameFolder, EveryPlayedNameIsRegisteredAndTheTrackStreams) {
  const char* played[] = {"click", "land", "gravity", "combo", "cascade", "explosionsmall",
                          "explosionmedium", "explosionbig", "goodcombo", "allclear", "cheercrowd",
                          "ahhhcrowd", "5secs", "completedskill", "completedhiscore", "over", "select",
                          "selected", "normal"};
  std::string capture = std::string(VEXEL_BINARY_DIR) + "/tests/audio/scratch/game." + std::to_string(getpid()) + ".wav";
  std::filesystem::create_directories(std::filesystem::path(capture).parent_path());
  char cwd[4096];
  std::string previous = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
  ASSERT_EQ(0, chdir(VEXEL_GAME_DIR));
  ClockUseVirtual(0);
  AudioSelectBackend(AudioBackend::kNull);
  AudioCaptureStart(capture.c_str());
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  for (const char* name : played) {
    SCOPED_TRACE(name);
    SoundEntry* entry = SoundFind(name);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(4, entry->voiceCount);
    EXPECT_NE(nullptr, SoundPlay(name, nullptr, 0));
  }
  ASSERT_EQ(1, MusicOpen("sound\\music\\crystal.ogg"));
  MusicSetVolume(0);
  MusicPlay(1);
  for (int frame = 0; frame < 300; ++frame) {  // about 5 seconds
    ClockAdvanceVirtual(16);
    MusicUpdate();
  }
  EXPECT_TRUE(MusicIsPlaying());
  SoundShutdown();
  EXPECT_EQ(0, chdir(previous.c_str()));

  std::vector<int16_t> samples = ReadCapture(capture, nullptr);
  ASSERT_EQ(size_t{300} * 16 * 22050 / 1000 * 2, samples.size());
  // Music all through: a failed refill would leave half a second of silence or more.
  size_t quiet = 0;
  size_t longestQuiet = 0;
  for (size_t i = 0; i < samples.size(); i += 2) {
    quiet = std::abs(samples[i]) < 64 ? quiet + 1 : 0;
    longestQuiet = std::max(longestQuiet, quiet);
  }
  EXPECT_LT(longestQuiet, 22050u / 4);
  std::filesystem::remove(capture);
}

}  // namespace
