// The sound registry over the null device: the scan, the keys and lookup, voice choice, the
// mixer's handling of formats, the capture file and the harness's fields.
#include <gtest/gtest.h>
#include <unistd.h>  // chdir

#include "app/harness_dump.h"
#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "audio/wave_write.h"
#include "platform/clock.h"
#include "tests/audio/audio_fixture.h"

namespace {

std::vector<uint8_t> ShortTone(int16_t value) {
  std::vector<int16_t> samples(200 * 2, value);
  return WaveEncode(samples.data(), 200, 2, 22050);
}

// Mixes `frames` frames and returns the left channel.
std::vector<int16_t> MixLeft(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  AudioDeviceMix(out.data(), frames);
  std::vector<int16_t> left;
  for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<size_t>(i) * 2]);
  return left;
}

using SoundRegistry = AudioTest;

// The SDL output (the dummy driver under CTest) mixes in its own callback thread: a short sound
// plays out and its voice is idle again at position 0, with no call from the main thread.
TEST_F(SoundRegistry, SdlOutputPlaysVoicesOut) {
  if (ClockIsVirtual()) GTEST_SKIP() << "the SDL output is only chosen under the system clock";
  AudioSelectBackend(AudioBackend::kAuto);
  Put("sound/autosounds/blip.wav", WaveConstant(1000, 1102, 2, 22050));  // 50 ms
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  if (AudioDeviceIsNull()) GTEST_SKIP() << "no SDL audio output here";
  AudioBuffer* voice = SoundPlay("blip", nullptr, 0);
  ASSERT_NE(nullptr, voice);
  for (int wait = 0; wait < 500 && AudioBufferStatus(voice) != 0; ++wait) ClockSleepMs(10);
  EXPECT_EQ(0u, AudioBufferStatus(voice));
  EXPECT_EQ(0u, AudioBufferPosition(voice));
}

// Nothing that cannot be heard keeps the output's thread waking: in the background and with
// every volume at nought the output closes, the voices wait where they are, and it opens again.
TEST_F(SoundRegistry, SdlOutputClosesWhileNothingCanBeHeard) {
  if (ClockIsVirtual()) GTEST_SKIP() << "the SDL output is only chosen under the system clock";
  AudioSelectBackend(AudioBackend::kAuto);
  Put("sound/autosounds/hum.wav", WaveConstant(1000, 22050 * 4, 2, 22050));  // 4 s
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  if (AudioDeviceIsNull()) GTEST_SKIP() << "no SDL audio output here";
  EXPECT_TRUE(AudioDeviceOutputRunning());
  AudioBuffer* voice = SoundPlay("hum", nullptr, 0);
  ASSERT_NE(nullptr, voice);
  AudioDeviceSetMuted(true);
  EXPECT_FALSE(AudioDeviceOutputRunning());
  const uint32_t waiting = AudioBufferPosition(voice);
  ClockSleepMs(100);
  EXPECT_EQ(waiting, AudioBufferPosition(voice));
  AudioDeviceSetMuted(false);
  EXPECT_TRUE(AudioDeviceOutputRunning());
  for (int wait = 0; wait < 200 && AudioBufferPosition(voice) == waiting; ++wait) ClockSleepMs(10);
  EXPECT_NE(waiting, AudioBufferPosition(voice));  // played on from there
  AudioDeviceSetGroupVolume(0, 0);
  AudioDeviceSetGroupVolume(1, 0);
  EXPECT_FALSE(AudioDeviceOutputRunning());
  AudioDeviceSetGroupVolume(1, 100);
  EXPECT_TRUE(AudioDeviceOutputRunning());
  AudioDeviceSetGroupVolume(0, 100);
}

TEST_F(SoundRegistry, ScanRegistersUsableWavesAndFindsThemByKey) {
  Put("sound/autosounds/click.wav", ShortTone(100));
  Put("sound/autosounds/ui/over.wav", ShortTone(200));
  Put("sound/autosounds/a/beep.wav", ShortTone(300));
  Put("sound/autosounds/b/beep.wav", ShortTone(400));
  Put("sound/autosounds/Mixed.Case.WAV", ShortTone(500));
  // Files that are not usable sounds: none of them may be registered, and the scan goes on.
  Put("sound/autosounds/readme.txt", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd', '\n'});
  Put("sound/autosounds/song.ogg", OggTone(0.2, 22050, 2));
  Put("sound/autosounds/nodata.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 2, 22050, 16)}}));
  Put("sound/autosounds/nochannels.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 0, 22050, 16)}, {"data", {1, 2, 3, 4}}}));
  Put("sound/autosounds/nobits.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 2, 22050, 0)}, {"data", {1, 2, 3, 4}}}));
  Put("sound/autosounds/norate.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 2, 0, 16)}, {"data", {1, 2, 3, 4}}}));
  Put("sound/autosounds/compressed.wav", WaveBuild({{"fmt ", WaveFormatBody(2, 2, 22050, 16)}, {"data", {1, 2, 3, 4}}}));
  Put("sound/autosounds/empty.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 2, 22050, 16)}, {"data", {}}}));
  Put("sound/autosounds/huge.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 2, 22050, 16)}, {"data", {}, 0xFFFFFFF0u}}));
  Put("sound/autosounds/zz/empty/.keep", {});

  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  ASSERT_TRUE(SoundIsAvailable());

  // Registered in byte order of the names (capitals first), newest at the head.
  std::vector<std::string> keys;
  for (SoundEntry* entry = SoundListHead(); entry != nullptr; entry = entry->next) {
    keys.insert(keys.begin(), entry->fullKey);
    EXPECT_EQ(4, entry->voiceCount);
    EXPECT_EQ(SoundKeySum(entry->fullKey.c_str()), entry->fullKeySum);
    EXPECT_EQ(SoundKeySum(entry->shortKey.c_str()), entry->shortKeySum);
  }
  EXPECT_EQ((std::vector<std::string>{"sound\\autosounds\\mixed.case", "sound\\autosounds\\a\\beep",
                                      "sound\\autosounds\\b\\beep", "sound\\autosounds\\click",
                                      "sound\\autosounds\\ui\\over"}),
            keys);

  struct Lookup {
    const char* name;
    const char* fullKey;  // null: nothing found
  };
  const Lookup lookups[] = {
      {"click", "sound\\autosounds\\click"},
      {"ClIcK", "sound\\autosounds\\click"},
      {"click.wav", nullptr},  // never with the extension
      {"sound\\autosounds\\click", "sound\\autosounds\\click"},
      {"sound\\autosounds\\click.wav", nullptr},
      {"over", "sound\\autosounds\\ui\\over"},
      {"SOUND\\AUTOSOUNDS\\UI\\OVER", "sound\\autosounds\\ui\\over"},
      {"ui\\over", nullptr},
      {"beep", "sound\\autosounds\\b\\beep"},  // the one the scan met last wins
      {"sound\\autosounds\\a\\beep", "sound\\autosounds\\a\\beep"},
      {"mixed.case", "sound\\autosounds\\mixed.case"},
      {"mixed", nullptr},
      {"readme", nullptr},
      {"song", nullptr},
      {"nodata", nullptr},
      {"nochannels", nullptr},
      {"empty", nullptr},
      {"huge", nullptr},
      {"", nullptr},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.name);
    SoundEntry* entry = SoundFind(lookup.name);
    if (lookup.fullKey == nullptr) {
      EXPECT_EQ(nullptr, entry);
    } else {
      ASSERT_NE(nullptr, entry);
      EXPECT_EQ(lookup.fullKey, entry->fullKey);
    }
  }
}

TEST_F(SoundRegistry, KeySumsCountHighBytesNegative) {
  EXPECT_EQ(0, SoundKeySum(""));
  EXPECT_EQ('a' + 'b', SoundKeySum("ab"));
  EXPECT_EQ('a' - 1 - 128, SoundKeySum("a\xff\x80"));
}

TEST_F(SoundRegistry, TruncatedDataKeepsOnlyTheSamplesPresent) {
  std::vector<uint8_t> data(40, 0);
  for (size_t i = 0; i < data.size(); i += 2) data[i + 1] = 0x10;  // 0x1000 per sample
  Put("sound/autosounds/cut.wav", WaveBuild({{"fmt ", WaveFormatBody(1, 1, 22050, 16)}, {"data", data, 1000000}}));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  SoundEntry* entry = SoundFind("cut");
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(40u, AudioBufferSize(entry->voices[0]));
}

// Four voices play at once; a fifth play cuts voice 0 off and starts it again from the start.
TEST_F(SoundRegistry, FifthOverlappingPlayRestartsVoiceZero) {
  std::vector<int16_t> samples(1000 * 2, 1000);
  Put("sound/autosounds/hum.wav", WaveEncode(samples.data(), 1000, 2, 22050));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  SoundEntry* entry = SoundFind("hum");
  ASSERT_NE(nullptr, entry);
  for (int voice = 0; voice < 4; ++voice) {
    EXPECT_EQ(entry->voices[voice], SoundPlay("hum", nullptr, 0));
    MixLeft(100);
  }
  EXPECT_EQ(4000, MixLeft(1).front());
  EXPECT_EQ(401u * 4, AudioBufferPosition(entry->voices[0]));
  EXPECT_EQ(entry->voices[0], SoundPlay("HUM", nullptr, 0));
  EXPECT_EQ(0u, AudioBufferPosition(entry->voices[0]));
  // Voice 0 now ends 1000 frames from here, after voices 1 to 3 (699, 799 and 899 from here).
  std::vector<int16_t> mix = MixLeft(1100);
  EXPECT_EQ(4000, mix[650]);
  EXPECT_EQ(3000, mix[750]);
  EXPECT_EQ(2000, mix[850]);
  EXPECT_EQ(1000, mix[950]);
  EXPECT_EQ(0, mix[1050]);
  for (AudioBuffer* voice : entry->voices) EXPECT_EQ(0u, AudioBufferStatus(voice));
}

TEST_F(SoundRegistry, FewerDuplicatesMeanFewerVoices) {
  Put("sound/autosounds/tick.wav", ShortTone(1));
  AudioDeviceSetDuplicateLimit(1);
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  SoundEntry* entry = SoundFind("tick");
  ASSERT_NE(nullptr, entry);
  ASSERT_EQ(2, entry->voiceCount);
  EXPECT_EQ(entry->voices[0], SoundPlay("tick", nullptr, 0));
  EXPECT_EQ(entry->voices[1], SoundPlay("tick", nullptr, 0));
  EXPECT_EQ(entry->voices[0], SoundPlay("tick", nullptr, 0));  // both busy: voice 0 again
}

// A voice that played to its end is idle and plays from its beginning next time; a looping one
// goes on; playing by entry works without a name.
TEST_F(SoundRegistry, VoiceEndsIdleAndLoopsWhenAsked) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<int16_t>(i * 10)), ramp.push_back(0);
  Put("sound/autosounds/ramp.wav", WaveEncode(ramp.data(), 100, 2, 22050));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  SoundEntry* entry = SoundFind("ramp");
  ASSERT_NE(nullptr, entry);
  AudioBuffer* voice = SoundPlay(nullptr, entry, 0);
  ASSERT_EQ(entry->voices[0], voice);
  std::vector<int16_t> first = MixLeft(150);
  EXPECT_EQ(990, first[99]);
  EXPECT_EQ(0, first[100]);
  EXPECT_EQ(0u, AudioBufferStatus(voice));
  EXPECT_EQ(0u, AudioBufferPosition(voice));
  EXPECT_EQ(voice, SoundPlay(nullptr, entry, 1));
  EXPECT_EQ(kAudioStatusPlaying | kAudioStatusLooping, AudioBufferStatus(voice));
  std::vector<int16_t> looped = MixLeft(250);
  EXPECT_EQ(0, looped[0]);
  EXPECT_EQ(990, looped[199]);
  EXPECT_EQ(490, looped[249]);  // frame 49 of the third pass
  EXPECT_NE(0u, AudioBufferStatus(voice));
}

// A file whose odd-sized INFO list before "fmt " is padded, as RIFF writers do, is registered
// and plays its samples.
TEST_F(SoundRegistry, PaddedOddChunkBeforeFormatPlays) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 100 * 2; ++i) {
    data.push_back(static_cast<uint8_t>(1234 & 0xFF));
    data.push_back(static_cast<uint8_t>(1234 >> 8));
  }
  std::vector<uint8_t> info = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 5, 0, 0, 0, 'b', 'e', 'e', 'p', 0, 0};
  Put("sound/autosounds/padded.wav",
      WaveBuild({{"LIST", info, 17}, {"fmt ", WaveFormatBody(1, 2, 22050, 16)}, {"data", data}}));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  ASSERT_NE(nullptr, SoundPlay("padded", nullptr, 0));
  std::vector<int16_t> heard = MixLeft(150);
  EXPECT_EQ(1234, heard[50]);
  EXPECT_EQ(0, heard[100]);
}

// Muted (the program in the background), the output is silent and voices wait where they are;
// unmuted, they go on from there.
TEST_F(SoundRegistry, MutedOutputIsSilentAndVoicesWait) {
  ClockUseVirtual(0);  // muting mixes the time passed on the clock first: none here
  Put("sound/autosounds/hum.wav", WaveConstant(500, 300, 2, 22050));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  AudioBuffer* voice = SoundPlay("hum", nullptr, 0);
  std::vector<int16_t> before = MixLeft(100);
  AudioDeviceSetMuted(true);
  EXPECT_TRUE(AudioDeviceIsMuted());
  std::vector<int16_t> muted = MixLeft(1000);
  EXPECT_EQ(std::vector<int16_t>(1000, 0), muted);
  EXPECT_EQ(100u * 4, AudioBufferPosition(voice));
  EXPECT_NE(0u, AudioBufferStatus(voice));
  AudioDeviceSetMuted(false);
  std::vector<int16_t> heard = MixLeft(250);
  EXPECT_EQ(500, before[99]);
  EXPECT_EQ(500, heard[199]);  // frames 100 to 299 of the sound
  EXPECT_EQ(0, heard[200]);
}

// Every buffer format is resampled to the device rate and mixed with clipping.
TEST_F(SoundRegistry, MixerResamplesAndClips) {
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    int plays;
    int16_t expected;  // left channel, inside the sound
    int framesHeard;   // device frames before the sound ends
  };
  std::vector<uint8_t> eightBitMono(50, 0xC0);  // (0xC0 - 128) * 256 = 16384
  const Row rows[] = {
      {"same rate", WaveConstant(1234, 100, 2, 22050), 1, 1234, 100},
      {"mono at half rate", WaveConstant(-2000, 100, 1, 11025), 1, -2000, 200},
      {"double rate", WaveConstant(777, 100, 2, 44100), 1, 777, 50},
      {"8-bit mono", WaveBuild({{"fmt ", WaveFormatBody(1, 1, 22050, 8)}, {"data", eightBitMono}}), 1, 16384, 50},
      {"clipped high", WaveConstant(30000, 100, 2, 22050), 2, 32767, 100},
      {"clipped low", WaveConstant(-30000, 100, 2, 22050), 3, -32768, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put("sound/autosounds/x.wav", row.file);
    ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
    for (int i = 0; i < row.plays; ++i) ASSERT_NE(nullptr, SoundPlay("x", nullptr, 0));
    std::vector<int16_t> mix = MixLeft(row.framesHeard + 10);
    EXPECT_EQ(row.expected, mix[1]);
    EXPECT_EQ(row.expected, mix[static_cast<size_t>(row.framesHeard) - 2]);
    EXPECT_EQ(0, mix[static_cast<size_t>(row.framesHeard) + 1]);
    SoundShutdown();
  }
}

// With a ceiling, a mix that would go over it is turned down at once and comes back smoothly;
// one under it passes sample for sample.
TEST_F(SoundRegistry, ACeilingTurnsLoudMixesDownInsteadOfClipping) {
  AudioDeviceSetCeiling(0.89);
  const int ceiling = int(0.89 * 32767);
  Put("sound/autosounds/loud.wav", WaveConstant(30000, 2000, 2, 22050));
  Put("sound/autosounds/quiet.wav", WaveConstant(1234, 30000, 2, 22050));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  ASSERT_NE(nullptr, SoundPlay("quiet", nullptr, 0));
  std::vector<int16_t> mix = MixLeft(100);
  EXPECT_EQ(1234, mix[50]);  // under the ceiling: untouched
  for (int i = 0; i < 2; ++i) ASSERT_NE(nullptr, SoundPlay("loud", nullptr, 0));
  mix = MixLeft(2000);
  int top = 0;
  for (int16_t sample : mix) top = std::max(top, std::abs(int(sample)));
  EXPECT_LE(top, ceiling);
  EXPECT_GE(top, ceiling - 2);  // turned down by just enough
  mix = MixLeft(20000);  // the loud ones have ended: back up to the quiet one's own level
  EXPECT_LT(mix[100], 1234);
  EXPECT_EQ(1234, mix[19000]);
  SoundShutdown();
  AudioDeviceSetCeiling(0);
}

// Between two source samples the mixer interpolates linearly, even from full scale to full scale
// (a source at three quarters of the device rate gives fractions of 0, 3/4, 1/2 and 1/4).
TEST_F(SoundRegistry, MixerInterpolatesBetweenSamples) {
  std::vector<int16_t> square;
  for (int i = 0; i < 96; ++i) square.push_back(i % 2 == 0 ? 32767 : -32767);
  Put("sound/autosounds/square.wav", WaveEncode(square.data(), square.size(), 1, 33075));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 44100));
  ASSERT_NE(nullptr, SoundPlay("square", nullptr, 0));
  std::vector<int16_t> mix = MixLeft(120);
  for (size_t i = 0; i < 120; ++i) {
    size_t frame = i * 3 / 4;
    double fraction = (i * 3 % 4) / 4.0;
    double expected = square[frame] + (square[frame + 1] - square[frame]) * fraction;
    EXPECT_NEAR(expected, mix[i], 1.0) << "device frame " << i;
  }
}

// The capture file holds exactly what the null device mixed as the virtual clock went on, and
// stays where it was asked for when the working directory changes before the device opens.
TEST_F(SoundRegistry, CaptureFollowsTheVirtualClock) {
  Put("game/sound/autosounds/hum.wav", WaveConstant(321, 22050, 2, 22050));
  Put("out/.keep", {});
  ClockUseVirtual(5000);
  AudioCaptureStart("out/capture.wav");
  ASSERT_EQ(0, chdir("game"));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  SoundPlay("hum");
  for (int frame = 0; frame < 30; ++frame) {
    ClockAdvanceVirtual(15);
    MusicUpdate();  // the frame's first step moves the device on
  }
  SoundShutdown();
  int rate = 0;
  std::vector<int16_t> samples = ReadCapture(folder_ + "/out/capture.wav", &rate);
  EXPECT_EQ(22050, rate);
  ASSERT_EQ(450u * 22050 / 1000 * 2, samples.size());  // 450 ms
  for (int16_t sample : samples) ASSERT_EQ(321, sample);
}

TEST_F(SoundRegistry, NoDeviceMeansEveryCallDoesNothing) {
  Put("sound/autosounds/click.wav", ShortTone(100));
  Put("sound/music/track.ogg", OggTone(0.5, 22050, 2));
  AudioSelectBackend(AudioBackend::kNone);
  EXPECT_EQ(0, SoundInit(nullptr, 16, 22050));
  EXPECT_FALSE(SoundIsAvailable());
  EXPECT_EQ(nullptr, SoundListHead());
  EXPECT_EQ(nullptr, SoundLoadWave("sound\\autosounds\\click.wav"));
  EXPECT_EQ(nullptr, SoundFind("click"));
  EXPECT_EQ(nullptr, SoundPlay("click", nullptr, 0));
  SoundPlay("click");
  EXPECT_EQ(0, MusicOpen("sound\\music\\track.ogg"));
  MusicPlay(1);
  MusicSetVolume(-100);
  MusicUpdate();
  MusicStop();
  MusicClose();
  EXPECT_FALSE(MusicIsOpen());
  EXPECT_FALSE(MusicIsPlaying());
  SoundRemove(nullptr);
  SoundShutdown();
  EXPECT_FALSE(AudioDeviceIsOpen());
}

TEST_F(SoundRegistry, HarnessFieldsListPlayedNamesOnce) {
  Put("sound/autosounds/click.wav", ShortTone(100));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  DumpWriteAll();  // forgets names played by earlier tests of this process
  SoundPlay("click");
  SoundPlay("nothing");
  std::string first = DumpWriteAll();
  EXPECT_NE(std::string::npos, first.find("\"sounds\": [\"click\", \"nothing\"]")) << first;
  EXPECT_NE(std::string::npos, first.find("\"music\": {\"open\": false, \"playing\": false}")) << first;
  std::string second = DumpWriteAll();
  EXPECT_NE(std::string::npos, second.find("\"sounds\": []")) << second;
}

}  // namespace

// The player's volumes scale two groups: effects (every buffer, duplicates too) and the music
// stream's buffer; 0 is silence, 100 the buffer as it is, and the square of the fraction between.
TEST_F(SoundRegistry, GroupVolumesScaleEffectsAndMusicApart) {
  Put("sound/autosounds/hum.wav", WaveConstant(8000, 300, 2, 22050));
  ASSERT_EQ(1, SoundInit(nullptr, 16, 22050));
  struct Row {
    int effects, music;
    int16_t expected;  // left channel of one effect voice and one "music" voice together
  } rows[] = {
      {100, 100, 16000}, {50, 100, 10000}, {100, 0, 8000}, {0, 100, 8000}, {0, 0, 0}, {10, 0, 79},  // 1 % of 8000, rounded down
      {150, -5, 8000},  // clamped to 100 and 0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.effects) + " / " + std::to_string(row.music));
    AudioDeviceSetGroupVolume(kAudioGroupEffects, row.effects);
    AudioDeviceSetGroupVolume(kAudioGroupMusic, row.music);
    AudioBuffer* effect = SoundPlay("hum", nullptr, 0);
    AudioBuffer* music = AudioBufferDuplicate(effect);
    ASSERT_TRUE(AudioBufferSetGroup(music, kAudioGroupMusic));
    ASSERT_TRUE(AudioBufferPlay(music, 0));
    EXPECT_EQ(row.expected, MixLeft(10)[5]);
    AudioBufferRelease(music);
    MixLeft(400);  // the effect plays out
  }
  EXPECT_FALSE(AudioBufferSetGroup(nullptr, kAudioGroupMusic));
  AudioDeviceSetGroupVolume(kAudioGroupEffects, 100);
  AudioDeviceSetGroupVolume(kAudioGroupMusic, 100);
}
