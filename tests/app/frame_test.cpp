// Frame timing: the smoothed frame time in 32-bit floats, the frame milliseconds passed on, and
// the pacing sleep.
#include "app/frame.h"

#include <gtest/gtest.h>
#include <cmath>  // nextafter

TEST(FrameTiming, ConstantFramesApproachTheirLength) {
  // 16 ms frames from a start at 0: 4, 7, 9.25, 10.9375, ... passed on as 4, 7, 9, 10.
  const float expectedSmoothed[] = {4.0f, 7.0f, 9.25f, 10.9375f, 12.203125f};
  const uint32_t expectedMs[] = {4, 7, 9, 10, 12};
  float smoothed = 0.0f;
  for (int frame = 0; frame < 5; ++frame) {
    smoothed = FrameSmooth(smoothed, 16);
    EXPECT_EQ(smoothed, expectedSmoothed[frame]) << "frame " << frame;
    EXPECT_EQ(FrameMsFromSmoothed(smoothed), expectedMs[frame]) << "frame " << frame;
  }
}

TEST(FrameTiming, SmoothingKeepsSinglePrecision) {
  // A long run of 12 ms frames stalls two float steps below 12 (a quarter of the difference
  // rounds away, the tie to even), so the frames pass on 11 ms for good: wider arithmetic would
  // get far closer.
  float smoothed = 0.0f;
  for (int frame = 0; frame < 200; ++frame) smoothed = FrameSmooth(smoothed, 12);
  EXPECT_EQ(smoothed, std::nextafter(std::nextafter(12.0f, 0.0f), 0.0f));
  EXPECT_EQ(FrameMsFromSmoothed(smoothed), 11u);
  // One slow frame moves the average by a quarter of the difference only.
  EXPECT_EQ(FrameSmooth(12.0f, 112), 37.0f);
  // A delta across the 32-bit wrap is still a small unsigned number.
  uint32_t frameClock = 0xFFFFFFF0u, now = 0x00000010u;
  EXPECT_EQ(FrameSmooth(0.0f, now - frameClock), 8.0f);
}

TEST(FrameTiming, PacingSleepsToTwelveMillisecondsAndAtLeastTwo) {
  struct Case {
    uint32_t elapsed, sleep;
  } cases[] = {{0, 12}, {5, 7}, {10, 2}, {11, 1}, {12, 2}, {30, 2}, {0xFFFFFFFFu, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(FramePaceSleepMs(c.elapsed), c.sleep) << "elapsed " << c.elapsed;
  }
}
