// libFuzzer target: a WAV file registered by the sound registry (parsed, its samples copied
// into a device buffer of the file's own format) and played on the null device, where the mixer
// converts and resamples it, with a duplicate voice over it.
#include "audio/audio_device.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("wave_buffer");
  FuzzAudioStart();
  const std::string path = folder + "fuzzed.wav";
  FuzzPut(path, data, size);
  SoundEntry* entry = SoundLoadWave(path.c_str());
  if (entry == nullptr) return 0;
  SoundPlay(nullptr, entry, 0);
  AudioDeviceAdvanceFrames(2205);
  SoundPlay(nullptr, entry, 1);
  AudioDeviceAdvanceFrames(4410);
  SoundRemove(entry);
  return 0;
}
