// WAV writer shared by the art tools and the tests: 16-bit PCM in a RIFF "WAVE" file with one
// "fmt " chunk (16-byte body) and one "data" chunk, the layout the sound registry reads.
//   WaveEncode      the whole file in memory
//   WaveWrite       the same, written to a temporary file renamed into place
//   WaveFromFloat   float samples (-1 to 1) to 16-bit with rounding and clipping
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// `samples` holds frames * channels interleaved values. Empty result when channels or rate is 0.
std::vector<uint8_t> WaveEncode(const int16_t* samples, size_t frames, int channels, int rate);
bool WaveWrite(const char* path, const int16_t* samples, size_t frames, int channels, int rate);
std::vector<int16_t> WaveFromFloat(const std::vector<float>& samples);
