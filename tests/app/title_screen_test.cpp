// The title screen: replaced by the game screen once three seconds have passed (not before), with
// the introduction over it on the first run only; the hint index survives damaged values.
#include "screens/title_screen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/services.h"
#include "game/progress.h"
#include "game/screen_ids.h"
#include "platform/clock.h"

namespace {
std::vector<int> Ids() {
  std::vector<int> ids;
  for (int level = 0; level < ScreenCount(); ++level) ids.push_back(ScreenIdAt(level));
  return ids;
}

struct TitleCase {
  const char* name;
  uint32_t startMs;  // the clock when the title is made
  bool firstRun;
  std::vector<int> after;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitleScreenTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleScreenTest, LeavesAfterThreeSeconds) {
  const TitleCase& c = GetParam();
  ClockUseVirtual(c.startMs);
  AppSettingsGet().firstRun = c.firstRun;
  ScreenReplace(SCREEN_TITLE);
  ClockAdvanceVirtual(3000);
  ScreenUpdateAll(16);
  EXPECT_EQ(Ids(), std::vector<int>{SCREEN_TITLE}) << "at exactly three seconds";
  ClockAdvanceVirtual(1);
  ScreenUpdateAll(16);
  EXPECT_EQ(Ids(), c.after);
  EXPECT_EQ(ScreenCurrentId(), c.after.back());
  ScreenDestroyAll();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TitleScreenTest,
    testing::Values(TitleCase{"LaterRun", 0, false, {SCREEN_GAME}},
                    TitleCase{"FirstRun", 0, true, {SCREEN_GAME, SCREEN_INTRO}},
                    // The clock wraps during the three seconds: the title still waits them out.
                    TitleCase{"ClockWraps", 0xFFFFFC00u, false, {SCREEN_GAME}}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(TitleHints, IndexAdvancesAndDamagedValuesAreReduced) {
  struct Case {
    int32_t stored, shown, next;
  } cases[] = {{0, 0, 1}, {20, 20, 21}, {21, 21, 0}, {22, 0, 1}, {45, 1, 2}, {-1, 21, 0}};
  for (const Case& c : cases) {
    ProgressRecord().nextHint = c.stored;
    EXPECT_EQ(TitleNextHint(), c.shown) << "stored " << c.stored;
    EXPECT_EQ(ProgressRecord().nextHint, c.next) << "stored " << c.stored;
  }
  EXPECT_STREQ(TitleHint(21), TitleHint(-1));
  EXPECT_STREQ(TitleHint(0), "HINT: Clear the board completely to double your score!");
}
}  // namespace
