// Every sound the game plays and the music track are in the game folder and decode: format,
// length, no click at either end, peaks below full scale, and a loop without a seam.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/wave_read.h"
#include "platform/files.h"

namespace {

struct Effect {
  const char* name;
  double maxSeconds;
};

// The names the game plays, by the event that plays them.
const Effect kEffects[] = {
    {"click", 2},           {"land", 2},           {"gravity", 2},          {"combo", 2},
    {"cascade", 2},         {"explosionsmall", 2}, {"explosionmedium", 2},  {"explosionbig", 2},
    {"goodcombo", 2},       {"allclear", 2},       {"cheercrowd", 4},       {"ahhhcrowd", 4},
    {"5secs", 2},           {"completedskill", 2}, {"completedhiscore", 2}, {"over", 2},
    {"select", 2},          {"selected", 2},       {"normal", 2},
};

TEST(GameSounds, EveryEffectDecodesAndIsClean) {
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.name);
    std::string path = std::string(VEXEL_GAME_DIR) + "/sound/autosounds/" + effect.name + ".wav";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileReadAll(path.c_str(), bytes));
    WaveInfo info;
    ASSERT_TRUE(WaveParse(bytes.data(), bytes.size(), &info));
    EXPECT_EQ(info.format.formatTag, 1);
    EXPECT_EQ(info.format.bitsPerSample, 16);
    EXPECT_EQ(info.format.samplesPerSec, 22050u);
    ASSERT_EQ(info.format.channels, 1);
    ASSERT_EQ(info.dataPresent, info.dataBytes);
    size_t count = info.dataBytes / 2;
    ASSERT_GT(count, 0u);
    EXPECT_LT(double(count) / 22050, effect.maxSeconds);
    std::vector<int16_t> samples(count);
    std::memcpy(samples.data(), bytes.data() + info.dataOffset, count * 2);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 32000) << "peak at full scale";
    EXPECT_GT(peak, 1000) << "practically silent";
    // No click: both ends start and stop at silence and rise gently over the first samples.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
    for (size_t i = 1; i < 8; ++i) EXPECT_LT(std::abs(int(samples[i])), 2000) << i;
  }
}

TEST(GameSounds, MusicIsASeamlessStereoLoop) {
  std::string path = std::string(VEXEL_GAME_DIR) + "/sound/music/crystal.ogg";
  OggVorbis_File file;
  ASSERT_EQ(ov_fopen(path.c_str(), &file), 0);
  vorbis_info* info = ov_info(&file, -1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->rate, 44100);
  ogg_int64_t frames = ov_pcm_total(&file, -1);
  EXPECT_GE(frames, 180 * 44100) << "three minutes before it repeats";
  EXPECT_LE(frames, 240 * 44100);
  std::vector<int16_t> pcm;
  pcm.reserve(size_t(frames) * 2);
  char buffer[16384];
  int section = 0;
  for (;;) {
    long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    ASSERT_GT(got, 0) << "damaged stream";
    const int16_t* values = reinterpret_cast<const int16_t*>(buffer);
    pcm.insert(pcm.end(), values, values + got / 2);
  }
  ov_clear(&file);
  ASSERT_EQ(pcm.size(), size_t(frames) * 2);
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_GT(peak, 8000);
  // The step from the last frame to the first is no larger than the steps the music makes
  // anyway around the loop point: a cut tail or a restart from silence would stand out.
  size_t n = pcm.size() / 2;
  for (int channel = 0; channel < 2; ++channel) {
    int largest = 0;
    for (size_t i = 1; i < 2048; ++i) {
      largest = std::max(largest, std::abs(pcm[i * 2 + size_t(channel)] - pcm[(i - 1) * 2 + size_t(channel)]));
      size_t j = n - i;
      largest = std::max(largest, std::abs(pcm[j * 2 + size_t(channel)] - pcm[(j - 1) * 2 + size_t(channel)]));
    }
    int seam = std::abs(pcm[size_t(channel)] - pcm[(n - 1) * 2 + size_t(channel)]);
    EXPECT_LE(seam, largest + 64) << "channel " << channel;
    // And the music is already playing at the loop point, not fading in from silence.
    int early = 0;
    for (size_t i = 0; i < 441; ++i) early = std::max(early, std::abs(int(pcm[i * 2 + size_t(channel)])));
    EXPECT_GT(early, 300) << "channel " << channel;
  }
}

}  // namespace
