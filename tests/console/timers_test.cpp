// Periodic callbacks: when a timer's pass starts, how batches spread a pass over frames.
#include "console/timers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

int runsThisFrame = 0;
void CountRun() { ++runsThisFrame; }
void CountMember(void* object) { ++*static_cast<int*>(object); }

struct TimerCase {
  const char* what;
  int timer;
  uint32_t frameMs;
  int callbacks;
  int frames;
  // Frames (1-based) that run callbacks, with how many ran; every other frame runs none.
  std::vector<std::pair<int, int>> runs;
};

class TimersTest : public ::testing::TestWithParam<TimerCase> {
 protected:
  void SetUp() override { TimersCreate(); }
  void TearDown() override { TimersFree(); }
};

TEST_P(TimersTest, RunsCallbacksOnTheExpectedFrames) {
  const TimerCase& c = GetParam();
  for (int i = 0; i < c.callbacks; ++i) TimerAddCallback(c.timer, nullptr, nullptr, CountRun);
  std::vector<std::pair<int, int>> runs;
  for (int frame = 1; frame <= c.frames; ++frame) {
    runsThisFrame = 0;
    TimersUpdate(c.frameMs);
    if (runsThisFrame != 0) runs.push_back({frame, runsThisFrame});
  }
  EXPECT_EQ(runs, c.runs) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimersTest,
    ::testing::Values(
        // Elapsed first exceeds 250 on frame 21 (252 ms); the pass starts on the next frame,
        // and elapsed restarts at 0, so the interval is 21 frames.
        TimerCase{"250 ms at 12 ms frames", TIMER_250MS, 12, 1, 64, {{22, 1}, {43, 1}, {64, 1}}},
        TimerCase{"batches of two", TIMER_250MS, 12, 5, 30, {{22, 2}, {23, 2}, {24, 1}}},
        TimerCase{"every frame from the second", TIMER_EVERY_FRAME, 16, 3, 4,
                  {{2, 3}, {3, 3}, {4, 3}}},
        // A frame time of 0 counts as 1 ms: 17 frames to exceed 16 ms.
        TimerCase{"zero frame time", TIMER_16MS, 0, 1, 36, {{18, 1}, {35, 1}}},
        TimerCase{"no callbacks", TIMER_1000MS, 100, 0, 30, {}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(TimersMember, CallsTheMemberFormWithItsObjectNewestFirst) {
  TimersCreate();
  static std::vector<int> order;
  order.clear();
  int calls = 0;
  TimerAddCallback(TIMER_EVERY_FRAME, nullptr, nullptr, [] { order.push_back(1); });
  TimerAddCallback(TIMER_EVERY_FRAME, &calls, CountMember, nullptr);
  TimerAddCallback(TIMER_EVERY_FRAME, nullptr, nullptr, [] { order.push_back(3); });
  TimersUpdate(16);
  TimersUpdate(16);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(order, (std::vector<int>{3, 1}));
  TimerAddCallback(99, nullptr, nullptr, CountRun);  // a bad index is ignored
  TimersFree();
  TimersUpdate(16);  // nothing left to run
  EXPECT_EQ(TimerGet(TIMER_EVERY_FRAME), nullptr);
}

}  // namespace
