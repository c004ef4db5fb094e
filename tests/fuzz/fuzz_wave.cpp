// libFuzzer target: the WAV chunk walk.
#include <cstdint>

#include "audio/wave_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveInfo info = {};
  if (WaveParse(data, size, &info) && info.dataOffset + info.dataPresent > size) __builtin_trap();
  return 0;
}
