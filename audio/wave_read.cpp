// WAV reader over a memory buffer. Depends on: nothing but the standard library.
#include "audio/wave_read.h"

#include <algorithm>  // std::min
#include <cstring>    // memcmp

namespace {

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFormatRecordBytes = 18;

uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
uint32_t Le32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// A chunk id is four printable ASCII characters.
bool LooksLikeChunkId(const uint8_t* data, size_t size, uint64_t position) {
  if (position + 4 > size) return false;
  for (int i = 0; i < 4; ++i) {
    if (data[position + i] < 0x20 || data[position + i] > 0x7E) return false;
  }
  return true;
}

// Where the chunk whose body starts at `body` and holds `bytes` ends. A chunk of odd size is
// followed by one pad byte (a zero); files written without it exist too, so the pad is skipped
// when no chunk id follows the unpadded end and one follows the pad.
uint64_t ChunkEnd(const uint8_t* data, size_t size, uint64_t body, uint32_t bytes) {
  uint64_t plain = body + bytes;
  if ((bytes & 1) == 0 || LooksLikeChunkId(data, size, plain)) return plain;
  return LooksLikeChunkId(data, size, plain + 1) ? plain + 1 : plain;
}

// Walks chunk headers from `position` until `id`; on success `position` is the body's start.
// NOTE: positions are 64-bit so that a size near 2^32 runs past the end instead of wrapping.
bool FindChunk(const uint8_t* data, size_t size, uint64_t* position, const char* id,
               uint32_t* chunkBytes) {
  while (*position + kChunkHeaderBytes <= size) {
    const uint8_t* header = data + *position;
    uint32_t bytes = Le32(header + 4);
    *position += kChunkHeaderBytes;
    if (std::memcmp(header, id, 4) == 0) {
      *chunkBytes = bytes;
      return true;
    }
    *position = ChunkEnd(data, size, *position, bytes);
  }
  return false;
}

}  // namespace

bool WaveParse(const uint8_t* data, size_t size, WaveInfo* info) {
  if (data == nullptr || info == nullptr) return false;
  uint64_t position = kRiffHeaderBytes;  // "RIFF", size, "WAVE": not looked at
  uint32_t formatBytes = 0;
  if (!FindChunk(data, size, &position, "fmt ", &formatBytes)) return false;

  // The 18-byte record is filled from the start of the body; a longer body's rest is skipped.
  uint8_t record[kFormatRecordBytes] = {};
  size_t available = position < size ? static_cast<size_t>(size - position) : 0;
  std::memcpy(record, data + position, std::min({available, kFormatRecordBytes, size_t{formatBytes}}));
  AudioFormat& format = info->format;
  format.formatTag = Le16(record);
  format.channels = Le16(record + 2);
  format.samplesPerSec = Le32(record + 4);
  format.avgBytesPerSec = Le32(record + 8);
  format.blockAlign = Le16(record + 12);
  format.bitsPerSample = Le16(record + 14);
  format.extraSize = Le16(record + 16);
  // NOTE: the file's own alignment and byte rate are not trusted: both are worked out again.
  format.blockAlign = static_cast<uint16_t>((format.bitsPerSample / 8) * format.channels);
  format.avgBytesPerSec = static_cast<uint32_t>(format.blockAlign) * format.samplesPerSec;
  position = ChunkEnd(data, size, position, formatBytes);

  uint32_t dataBytes = 0;
  if (!FindChunk(data, size, &position, "data", &dataBytes)) return false;
  info->dataOffset = static_cast<size_t>(position);
  info->dataBytes = dataBytes;
  info->dataPresent = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, size - position));
  return true;
}
