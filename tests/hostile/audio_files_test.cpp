// Damaged sound files: WAVs through the registry into the mixer (whatever format record they
// carry: no channels, no bits, odd alignments, huge rates) and Ogg tracks through the music
// stream. Mixing and streaming go on for a while after each load, so a bad format shows in the
// mixer, not only in the reader.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tests/audio/audio_fixture.h"
#include "tests/hostile/mutate.h"

namespace {

using HostileSounds = AudioTest;

TEST_F(HostileSounds, DamagedWavesLoadPlayAndMix) {
  ClockUseVirtual(0);
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  const std::vector<std::vector<uint8_t>> seeds = {
      WaveConstant(1200, 300, 2, 22050),
      WaveConstant(-500, 257, 1, 11025),
      WaveBuild({{"fmt ", WaveFormatBody(1, 1, 8000, 8, 18)}, {"data", std::vector<uint8_t>(333, 0x90)}}),
  };
  Mutator mutator(31);
  std::vector<int16_t> out(512 * 2);
  int loaded = 0;
  for (int round = 0; round < 240; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = mutator.Damage(seeds[round % seeds.size()]);
    if (round % 6 == 0 && file.size() >= 36) {
      // A format record of boundary values: channels, rate, alignment and bits.
      uint16_t shorts[] = {0, 1, 3, 0xFFFF, 7};
      file[22] = static_cast<uint8_t>(shorts[mutator.Below(5)]);
      file[23] = static_cast<uint8_t>(shorts[mutator.Below(5)] >> 8);
      file[34] = static_cast<uint8_t>(shorts[mutator.Below(5)]);
      file[35] = static_cast<uint8_t>(shorts[mutator.Below(5)] >> 8);
    }
    Put("damaged.wav", file);
    SoundEntry* entry = SoundLoadWave("damaged.wav");
    if (entry == nullptr) continue;
    ++loaded;
    AudioBuffer* voice = SoundPlay("damaged", entry, round % 4 == 0 ? 1 : 0);
    for (int block = 0; block < 6; ++block) AudioDeviceMix(out.data(), 512);
    if (voice != nullptr) AudioBufferStop(voice);
    SoundRemove(entry);
  }
  EXPECT_GT(loaded, 40);  // the mixer saw many damaged formats, not only the readers
  SoundShutdown();
}

TEST_F(HostileSounds, DamagedTracksStreamWithoutCrashOrHang) {
  ClockUseVirtual(0);
  AudioCaptureStart("capture.wav");
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  const std::vector<uint8_t> track = OggTone(0.6, 22050, 2);
  Mutator mutator(32);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Put("sound/music/damaged.ogg", mutator.Damage(track));
    EXPECT_EQ(1, MusicOpen("sound\\music\\damaged.ogg"));
    MusicPlay(round % 3 == 0 ? 0 : 1);
    for (int frame = 0; frame < 60; ++frame) {
      ClockAdvanceVirtual(16);
      MusicUpdate();
    }
    MusicStop();
    if (round % 2) MusicClose();
  }
  MusicClose();
  SoundShutdown();
}

}  // namespace
