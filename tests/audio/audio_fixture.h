// Shared pieces of the audio tests: WAV files built chunk by chunk in memory, Ogg Vorbis tracks
// encoded on the spot, a scratch game folder that becomes the working directory, and the
// captured mix read back from its WAV file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A RIFF file made of the given chunks after the 12-byte header.
struct WaveChunk {
  std::string id;
  std::vector<uint8_t> body;
  uint32_t claimedSize = 0xFFFFFFFFu;  // size written in the header; all ones: the body's size
};
std::vector<uint8_t> WaveBuild(const std::vector<WaveChunk>& chunks);
// A 16- or 18-byte format body.
std::vector<uint8_t> WaveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                    size_t bodyBytes = 16);
// A plain 16-bit file whose every sample has one value (easy to find in a mix).
std::vector<uint8_t> WaveConstant(int16_t value, int frames, int channels, int rate);

// An Ogg Vorbis track: a tone of `seconds`, stereo, at `rate`.
std::vector<uint8_t> OggTone(double seconds, int rate, int channels);
// The track decoded in full (interleaved 16-bit), as the stream should play it.
std::vector<int16_t> OggDecodeAll(const std::vector<uint8_t>& file);

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// 16-bit stereo samples of a WAV file written by the capture (empty when unreadable).
std::vector<int16_t> ReadCapture(const std::string& path, int* rate);

// Each test runs in its own fresh folder as the working directory, with the null device.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a file below the scratch folder (slashes; folders made as needed).
  void Put(const std::string& relativePath, const std::vector<uint8_t>& bytes);
  std::string folder_;
  std::string previousFolder_;
};
