// WAV reader over a memory buffer (the registry reads the whole file first; fuzzers call it
// directly). The chunk walk: the first 12 bytes are skipped unseen; chunk headers (4-byte id,
// 32-bit little-endian size) are read until "fmt ", every other chunk skipped by its size (a
// chunk of odd size also by its pad byte when the chunk id follows the pad; files that leave the
// pad out read too); the format record is filled from the start of the body (at most 18 bytes, the
// rest of a longer body ignored); then block alignment is set to bits / 8 * channels and the
// average rate to block alignment * rate; then chunks are walked again until "data".
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/audio_device.h"

struct WaveInfo {
  AudioFormat format;
  size_t dataOffset;    // where the data chunk's body begins
  uint32_t dataBytes;   // its size as written in the chunk header
  uint32_t dataPresent; // how much of it the buffer really holds
};

// False when there is no "fmt " or no "data" chunk. Never reads outside [data, data + size).
bool WaveParse(const uint8_t* data, size_t size, WaveInfo* info);
