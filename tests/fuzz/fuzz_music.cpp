// libFuzzer target: an Ogg Vorbis track through the music stream on the null sound device:
// opened, played with repeats while the stream is refilled over four seconds of mixing, stopped
// and closed.
#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratch("music");
  FuzzAudioStart();
  const std::string path = folder + "fuzzed.ogg";
  FuzzPut(path, data, size);
  MusicOpen(path.c_str());
  MusicSetVolume(-500);
  MusicPlay(1);
  for (int frame = 0; frame < 250; ++frame) {
    ClockAdvanceVirtual(16);
    MusicUpdate();
  }
  MusicStop();
  MusicClose();
  return 0;
}
