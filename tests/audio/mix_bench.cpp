// Mixing speed: one second of 16 looping voices plus the music stream at the device rate.
// Goal: well under 5 ms of one core per second of sound.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tests/audio/audio_fixture.h"

namespace {

void SetUpScene(const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (chdir(folder.c_str()) != 0) return;
  // Formats that make the mixer resample: mono 11025, stereo 44100, 8-bit, and the device's own.
  WriteBytes("sound/autosounds/a.wav", WaveConstant(1000, 11025, 1, 11025));
  WriteBytes("sound/autosounds/b.wav", WaveConstant(-700, 44100, 2, 44100));
  WriteBytes("sound/autosounds/c.wav", WaveConstant(300, 22050, 2, 22050));
  WriteBytes("sound/autosounds/d.wav", WaveConstant(50, 16000, 1, 16000));
  WriteBytes("sound/music/track.ogg", OggTone(3.0, 44100, 2));
  ClockUseVirtual(0);
  AudioSelectBackend(AudioBackend::kNull);
  SoundInit(nullptr, 16, 22050);
  const char* names[] = {"a", "b", "c", "d"};
  for (int voice = 0; voice < 16; ++voice) SoundPlay(nullptr, SoundFind(names[voice % 4]), 1);
  MusicOpen("sound\\music\\track.ogg");
  MusicPlay(1);
}

void BM_MixOneSecond(benchmark::State& state) {
  SetUpScene(std::string(VEXEL_BINARY_DIR) + "/tests/audio/scratch/bench." + std::to_string(getpid()));
  std::vector<int16_t> out(22050 * 2);
  for (auto _ : state) {
    AudioDeviceMix(out.data(), 22050);
    benchmark::DoNotOptimize(out.data());
  }
  SoundShutdown();
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);

// The same second as the game runs it: 16 ms frames, each with the stream's refill.
void BM_FramesOfOneSecondWithRefills(benchmark::State& state) {
  SetUpScene(std::string(VEXEL_BINARY_DIR) + "/tests/audio/scratch/bench2." + std::to_string(getpid()));
  for (auto _ : state) {
    for (int frame = 0; frame < 62; ++frame) {
      ClockAdvanceVirtual(16);
      MusicUpdate();
    }
  }
  SoundShutdown();
}
BENCHMARK(BM_FramesOfOneSecondWithRefills)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
