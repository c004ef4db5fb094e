// The WAV chunk walk over memory buffers: which files it accepts, where it finds the samples,
// and that no input makes it read outside the buffer.
#include <gtest/gtest.h>

#include <random>

#include "audio/wave_read.h"
#include "tests/audio/audio_fixture.h"

namespace {

const std::vector<uint8_t> kSamples = {1, 2, 3, 4, 5, 6, 7, 8};

struct ParseCase {
  const char* name;
  std::vector<uint8_t> file;
  bool accepted;
  size_t dataOffset;
  uint32_t dataPresent;
};

std::vector<ParseCase> Cases() {
  std::vector<uint8_t> fmt = WaveFormatBody(1, 2, 22050, 16);
  std::vector<uint8_t> truncatedData = WaveBuild({{"fmt ", fmt}, {"data", kSamples, 100}});
  return {
      {"plain", WaveBuild({{"fmt ", fmt}, {"data", kSamples}}), true, 44, 8},
      // A LIST chunk before "fmt " and a "fact" chunk after it are skipped by their sizes.
      {"list and fact skipped",
       WaveBuild({{"LIST", std::vector<uint8_t>(5, 'x')}, {"fmt ", fmt}, {"fact", {9, 9, 9, 9}}, {"data", kSamples}}),
       true, 12 + 13 + 24 + 12 + 8, 8},
      // A chunk of odd size is followed by a pad byte; files that leave it out read as well.
      {"odd LIST padded",
       WaveBuild({{"LIST", {'I', 'N', 'F', 'O', 'x', 0}, 5}, {"fmt ", fmt}, {"data", kSamples}}), true,
       12 + 14 + 24 + 8, 8},
      {"odd LIST and fact padded",
       WaveBuild({{"LIST", {'a', 'b', 'c', 0}, 3}, {"fmt ", fmt}, {"fact", {9, 9, 9, 0}, 3}, {"data", kSamples}}),
       true, 12 + 12 + 24 + 12 + 8, 8},
      {"odd LIST unpadded before data with a printable size",
       WaveBuild({{"fmt ", fmt}, {"LIST", {'a', 'b', 'c'}}, {"data", std::vector<uint8_t>(0x41, 1)}}), true,
       12 + 24 + 11 + 8, 0x41},
      {"odd format body padded",
       WaveBuild({{"fmt ", [&] { std::vector<uint8_t> body = WaveFormatBody(1, 2, 22050, 16, 17);
                                 body.push_back(0);
                                 return body; }(), 17},
                  {"data", kSamples}}),
       true, 12 + 26 + 8, 8},
      {"odd chunk at the end of the file", WaveBuild({{"fmt ", fmt}, {"LIST", {1, 2, 3}}}), false, 0, 0},
      // A format body longer than the 18-byte record: the rest is skipped, not read into it.
      {"format body of 40 bytes", WaveBuild({{"fmt ", WaveFormatBody(1, 2, 22050, 16, 40)}, {"data", kSamples}}), true,
       12 + 48 + 8, 8},
      {"data claims more than the file holds", truncatedData, true, 44, 8},
      {"data claims nearly 4 GB", WaveBuild({{"fmt ", fmt}, {"data", kSamples, 0xFFFFFFF0u}}), true, 44, 8},
      {"no fmt chunk", WaveBuild({{"data", kSamples}}), false, 0, 0},
      {"no data chunk", WaveBuild({{"fmt ", fmt}, {"LIST", kSamples}}), false, 0, 0},
      {"data before fmt", WaveBuild({{"data", kSamples}, {"fmt ", fmt}}), false, 0, 0},
      // A chunk size near 2^32 must run past the end, not wrap around to an earlier offset.
      {"chunk size wraps", WaveBuild({{"LIST", {}, 0xFFFFFFF8u}, {"fmt ", fmt}, {"data", kSamples}}), false, 0, 0},
      {"format size past the end", WaveBuild({{"fmt ", fmt, 0x7FFFFFFFu}, {"data", kSamples}}), false, 0, 0},
      {"shorter than the RIFF header", {'R', 'I', 'F', 'F', 0}, false, 0, 0},
      {"empty", {}, false, 0, 0},
      {"text", std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}), false, 0, 0},
  };
}

TEST(WaveParse, ChunkWalk) {
  for (const ParseCase& test : Cases()) {
    SCOPED_TRACE(test.name);
    // A copy of exactly the file's size, so the sanitizer sees any read past its end.
    std::vector<uint8_t> exact(test.file);
    exact.shrink_to_fit();
    WaveInfo info = {};
    ASSERT_EQ(test.accepted, WaveParse(exact.data(), exact.size(), &info));
    if (!test.accepted) continue;
    EXPECT_EQ(test.dataOffset, info.dataOffset);
    EXPECT_EQ(test.dataPresent, info.dataPresent);
    EXPECT_EQ(2, info.format.channels);
    EXPECT_EQ(22050u, info.format.samplesPerSec);
  }
}

TEST(WaveParse, FormatFixUps) {
  struct Row {
    uint16_t channels;
    uint16_t bits;
    uint32_t rate;
    size_t bodyBytes;
    uint16_t blockAlign;
    uint32_t average;
    uint16_t extra;
  };
  const Row rows[] = {
      {2, 16, 22050, 16, 4, 88200, 0},
      {1, 8, 11025, 18, 1, 11025, 0xABAB},  // the 18th byte pair is the extra size
      {0, 16, 44100, 16, 0, 0, 0},          // zero channels: nothing to play
      {2, 0, 44100, 16, 0, 0, 0},
      {1, 12, 8000, 16, 1, 8000, 0},        // bits / 8 in whole bytes
      {2, 16, 0, 16, 4, 0, 0},
      {2, 16, 22050, 14, 0, 0, 0},           // an old 14-byte body has no bits: zero
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.channels << " ch " << row.bits << " bits " << row.bodyBytes << " bytes");
    std::vector<uint8_t> file =
        WaveBuild({{"fmt ", WaveFormatBody(1, row.channels, row.rate, row.bits, row.bodyBytes)}, {"data", kSamples}});
    WaveInfo info = {};
    ASSERT_TRUE(WaveParse(file.data(), file.size(), &info));
    EXPECT_EQ(row.blockAlign, info.format.blockAlign);
    EXPECT_EQ(row.average, info.format.avgBytesPerSec);
    EXPECT_EQ(row.extra, info.format.extraSize);
  }
}

// Every prefix of a valid file and many damaged copies: never a read out of bounds (the
// sanitizer build watches), and whatever is accepted points inside the buffer.
TEST(WaveParse, TruncatedAndDamagedInput) {
  std::vector<uint8_t> good = WaveBuild(
      {{"LIST", {1, 2, 3}}, {"fmt ", WaveFormatBody(1, 2, 22050, 16, 18)}, {"fact", {0, 0, 0, 0}}, {"data", kSamples}});
  std::mt19937 random(7);
  for (size_t length = 0; length <= good.size(); ++length) {
    std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(length));
    for (int damage = 0; damage < 20; ++damage) {
      std::vector<uint8_t> copy = prefix;
      if (damage > 0 && !copy.empty()) copy[random() % copy.size()] = static_cast<uint8_t>(random());
      copy.shrink_to_fit();
      WaveInfo info = {};
      if (WaveParse(copy.data(), copy.size(), &info)) {
        ASSERT_LE(info.dataOffset + info.dataPresent, copy.size());
      }
    }
  }
}

}  // namespace
