// The music stream on the null device, checked on the captured mix: with the device at the
// track's rate the capture must be the decoded track sample for sample, so every gap, repeat,
// stop and restart shows as an exact difference.
#include <gtest/gtest.h>

#include <cstring>

#include "app/harness_dump.h"
#include "audio/audio_device.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "platform/clock.h"
#include "tests/audio/audio_fixture.h"

namespace {

constexpr int kRate = 22050;
constexpr uint32_t kFrameMs = 16;

// One 3-second stereo track (longer than the 200000-byte ring), encoded once for every test.
const std::vector<uint8_t>& Track() {
  static const std::vector<uint8_t> track = OggTone(3.0, kRate, 2);
  return track;
}
const std::vector<int16_t>& Reference() {
  static const std::vector<int16_t> reference = OggDecodeAll(Track());
  return reference;
}

class MusicStream : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    ClockUseVirtual(0);
    elapsedMs_ = 0;
    Put("sound/music/track.ogg", Track());
    AudioCaptureStart("capture.wav");
    ASSERT_EQ(1, SoundInit(nullptr, 16, kRate));
  }
  // The main loop's first step, `count` times.
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      ClockAdvanceVirtual(kFrameMs);
      elapsedMs_ += kFrameMs;
      MusicUpdate();
    }
  }
  // Stereo frames mixed so far.
  size_t FramesSoFar() const { return static_cast<size_t>(elapsedMs_) * kRate / 1000; }
  std::vector<int16_t> FinishCapture() {
    SoundShutdown();
    return ReadCapture(folder_ + "/capture.wav", nullptr);
  }
  uint64_t elapsedMs_ = 0;
};

// Compares capture[from, to) with reference[start + ...], wrapping around the track.
::testing::AssertionResult SameAsTrack(const std::vector<int16_t>& capture, size_t fromFrame, size_t toFrame,
                                       size_t trackFrame) {
  const std::vector<int16_t>& reference = Reference();
  size_t trackSamples = reference.size();
  for (size_t i = fromFrame * 2; i < toFrame * 2 && i < capture.size(); ++i) {
    size_t at = (trackFrame * 2 + (i - fromFrame * 2)) % trackSamples;
    if (capture[i] != reference[at]) {
      return ::testing::AssertionFailure() << "frame " << i / 2 << ": " << capture[i] << " instead of "
                                           << reference[at] << " (track frame " << at / 2 << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Silent(const std::vector<int16_t>& capture, size_t fromFrame, size_t toFrame) {
  for (size_t i = fromFrame * 2; i < toFrame * 2 && i < capture.size(); ++i) {
    if (capture[i] != 0) return ::testing::AssertionFailure() << "sound at frame " << i / 2;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(MusicStream, RepeatGoesOnFromTheFirstSampleWithNoGap) {
  ASSERT_GT(Reference().size() * 2, 200000u);
  ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
  MusicSetVolume(0);
  MusicPlay(1);
  RunFrames(500);  // 8 seconds: the seam comes twice
  EXPECT_TRUE(MusicIsPlaying());
  size_t frames = FramesSoFar();
  std::vector<int16_t> capture = FinishCapture();
  ASSERT_EQ(frames * 2, capture.size());
  EXPECT_TRUE(SameAsTrack(capture, 0, frames, 0));
}

TEST_F(MusicStream, WithoutRepeatEndsAfterTwoSilentHalvesAndStaysEnded) {
  ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
  MusicPlay(0);
  size_t endedAt = 0;
  for (int frame = 0; frame < 400 && endedAt == 0; ++frame) {
    RunFrames(1);
    if (!MusicIsOpen()) endedAt = FramesSoFar();
  }
  // The track, the rest of its half in silence, then the other half of silence; the stream stops
  // at the first update after the play position enters the ring's second half a second time.
  ASSERT_NE(0u, endedAt);
  EXPECT_GE(endedAt * 4, 300000u);
  EXPECT_LT(endedAt * 4, 300000u + 4 * (kFrameMs * kRate / 1000 + 1));
  EXPECT_FALSE(MusicIsPlaying());
  EXPECT_NE(std::string::npos, DumpWriteAll().find("\"music\": {\"open\": false, \"playing\": false}"));
  MusicPlay(1);  // nothing: only a new MusicOpen brings music back
  EXPECT_FALSE(MusicIsPlaying());
  RunFrames(100);
  size_t trackFrames = Reference().size() / 2;
  std::vector<int16_t> capture = FinishCapture();
  EXPECT_TRUE(SameAsTrack(capture, 0, trackFrames, 0));
  EXPECT_TRUE(Silent(capture, trackFrames, capture.size() / 2));
}

// The time until the next refill is the play position's way to the end of its half: the frame
// loop may wait that long, and no longer, without losing the stream.
TEST_F(MusicStream, TheNextRefillIsDueWhenThePositionLeavesItsHalf) {
  EXPECT_EQ(UINT32_MAX, MusicMsUntilRefill());  // nothing plays
  ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
  MusicPlay(1);
  RunFrames(1);
  const uint32_t first = MusicMsUntilRefill();
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, 1200u);  // a half of the stream buffer at most
  RunFrames(1 + static_cast<int>(first / kFrameMs));  // into the other half
  const uint32_t second = MusicMsUntilRefill();
  EXPECT_GT(second, first / 2) << "a whole half ahead again";
  MusicStop();
  EXPECT_EQ(UINT32_MAX, MusicMsUntilRefill());
}

TEST_F(MusicStream, StopThenPlayGoesOnWhereItStopped) {
  ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
  MusicPlay(1);
  RunFrames(100);
  size_t stoppedAt = FramesSoFar();
  MusicStop();
  EXPECT_TRUE(MusicIsOpen());
  EXPECT_FALSE(MusicIsPlaying());
  RunFrames(30);
  size_t resumedAt = FramesSoFar();
  MusicPlay(1);
  EXPECT_NE(std::string::npos, DumpWriteAll().find("\"music\": {\"open\": true, \"playing\": true}"));
  RunFrames(200);  // past the end of the track: the refills went on from the right place
  size_t frames = FramesSoFar();
  std::vector<int16_t> capture = FinishCapture();
  EXPECT_TRUE(SameAsTrack(capture, 0, stoppedAt, 0));
  EXPECT_TRUE(Silent(capture, stoppedAt, resumedAt));
  EXPECT_TRUE(SameAsTrack(capture, resumedAt, frames, stoppedAt));
}

TEST_F(MusicStream, VolumeInHundredthsOfADecibelWithCeilingAtZero) {
  struct Row {
    int32_t volume;
    double gain;
  };
  const Row rows[] = {{500, 1.0}, {0, 1.0}, {-600, 0.501}, {-2000, 0.1}, {-10000, 0.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.volume);
    ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
    MusicSetVolume(row.volume);
    MusicPlay(1);
    size_t from = FramesSoFar();
    RunFrames(20);
    MusicClose();
    SoundShutdown();
    std::vector<int16_t> capture = ReadCapture(folder_ + "/capture.wav", nullptr);
    ASSERT_GE(capture.size(), (from + 1000) * 2);
    for (size_t i = from * 2; i < (from + 1000) * 2; ++i) {
      ASSERT_NEAR(Reference()[i - from * 2] * row.gain, capture[i], 2.0 + std::abs(capture[i]) * 0.002) << i;
    }
    AudioCaptureStart("capture.wav");
    ASSERT_EQ(1, SoundInit(nullptr, 16, kRate));
    elapsedMs_ = 0;
  }
}

// A second track plays into the buffer made for the first, in the first one's format.
TEST_F(MusicStream, ReopenKeepsPlayingInTheExistingBuffer) {
  Put("sound/music/other.ogg", OggTone(1.0, 44100, 1));
  ASSERT_EQ(1, MusicOpen("sound\\music\\track.ogg"));
  MusicPlay(1);
  RunFrames(10);
  ASSERT_EQ(1, MusicOpen("sound\\music\\other.ogg"));
  EXPECT_TRUE(MusicIsPlaying());
  RunFrames(300);
  EXPECT_TRUE(MusicIsPlaying());
  MusicClose();
  EXPECT_FALSE(MusicIsOpen());
  MusicPlay(1);
  EXPECT_FALSE(MusicIsPlaying());
}

TEST_F(MusicStream, BadTracksNeverCrashOrHang) {
  std::vector<uint8_t> truncated(Track().begin(), Track().begin() + static_cast<long>(Track().size() / 2));
  std::vector<uint8_t> damaged = Track();
  // Scrambled bytes in the middle, and a page left out: the decoder reports a hole, then goes on.
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 200; ++i) damaged[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> holed = Track();
  std::vector<size_t> pages;
  for (size_t i = 0; i + 4 <= holed.size(); ++i) {
    if (std::memcmp(&holed[i], "OggS", 4) == 0) pages.push_back(i);
  }
  ASSERT_GT(pages.size(), 10u);
  holed.erase(holed.begin() + static_cast<long>(pages[pages.size() / 2]),
              holed.begin() + static_cast<long>(pages[pages.size() / 2 + 1]));
  std::vector<uint8_t> headersOnly(Track().begin(), Track().begin() + 4000);
  struct Row {
    const char* name;
    std::vector<uint8_t> file;
    int opened;      // MusicOpen's result
    bool streaming;  // a stream is open afterwards, and still playing with repeat
  };
  const Row rows[] = {
      {"text", std::vector<uint8_t>(100, 'x'), 1, false},
      {"empty", {}, 1, false},
      {"truncated", truncated, 1, true},
      {"damaged", damaged, 1, true},
      {"page missing", holed, 1, true},
      {"headers only", headersOnly, 1, true},
  };
  EXPECT_EQ(0, MusicOpen("sound\\music\\missing.ogg"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put("sound/music/bad.ogg", row.file);
    EXPECT_EQ(row.opened, MusicOpen("sound\\music\\bad.ogg"));
    EXPECT_EQ(row.streaming, MusicIsOpen());
    MusicPlay(1);
    RunFrames(300);
    EXPECT_EQ(row.streaming, MusicIsPlaying());
    MusicPlay(0);
    RunFrames(300);
  }
}

}  // namespace
