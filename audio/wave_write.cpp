// WAV writer: 16-bit PCM RIFF files. Depends on: platform/files.h (FileWriteAtomic, the file
// write).
#include "audio/wave_write.h"

#include <cmath>   // std::lround
#include <string>

#include "platform/files.h"          // FileWriteAtomic
#include "platform/little_endian.h"  // PutLe16, PutLe32

namespace {

// Copies exactly four bytes without the terminator, so a three-letter id carries its own blank, as
// "fmt " does.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> WaveEncode(const int16_t* samples, size_t frames, int channels, int rate) {
  std::vector<uint8_t> out;
  if (channels <= 0 || channels > 8 || rate <= 0 || (samples == nullptr && frames > 0)) return out;
  size_t dataSize = frames * size_t(channels) * 2;
  // The limit also keeps 36 + dataSize within the 32-bit size field below.
  if (dataSize > 0x7FFFFFF0u) return out;
  uint32_t blockAlign = uint32_t(channels) * 2;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples. Two
  // stereo frames give dataSize 8 and 44 here, in a file of 52 bytes. dataSize is even, so no pad
  // byte is needed.
  PutLe32(out, uint32_t(36 + dataSize));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, uint32_t(channels));
  PutLe32(out, uint32_t(rate));
  PutLe32(out, uint32_t(rate) * blockAlign);
  PutLe16(out, blockAlign);
  PutLe16(out, 16);
  PutTag(out, "data");
  PutLe32(out, uint32_t(dataSize));
  for (size_t i = 0; i < frames * size_t(channels); ++i) PutLe16(out, uint16_t(samples[i]));
  return out;
}

bool WaveWrite(const char* path, const int16_t* samples, size_t frames, int channels, int rate) {
  std::vector<uint8_t> bytes = WaveEncode(samples, frames, channels, rate);
  // Zero frames still encode to a 44-byte header, so an empty result means refused input.
  if (path == nullptr || bytes.empty()) return false;
  return FileWriteAtomic(path, bytes.data(), bytes.size());
}

std::vector<int16_t> WaveFromFloat(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Full scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767. Clipping comes before
    // rounding so that the result fits int16_t.
    float value = samples[i] * 32767.0f;
    if (!(value > -32768.0f)) value = -32768.0f;  // also catches NaN
    if (value > 32767.0f) value = 32767.0f;
    out[i] = int16_t(std::lround(value));
  }
  return out;
}
