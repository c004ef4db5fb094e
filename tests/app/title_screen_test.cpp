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
#include "i18n/language.h"
#include "platform/clock.h"
#include "tests/support/game_names.h"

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

// The hints say what is true in plain English (tiles are tiles, the modes and levels are the
// ones the menus name), and every language has each of them.
TEST(TitleHints, ArePlainEnglishAndTranslatedInEveryLanguage) {
  const char* const faults[] = {" then ",   "colum ",  "colum/",  "affects", " ,",   "Targetscore",
                                "Hiscore",  "or less", "Gotta",   "pro level", "mode", "piece"};
  for (int i = 0; i < 22; ++i) {
    const std::string hint = TitleHint(i);
    for (const char* fault : faults) EXPECT_EQ(hint.find(fault), std::string::npos) << hint;
    for (size_t at = hint.find(','); at != std::string::npos; at = hint.find(',', at + 1)) {
      EXPECT_EQ(hint[at + 1], ' ') << "no space after a comma: " << hint;
    }
    for (size_t at = hint.find("block"); at != std::string::npos; at = hint.find("block", at + 1)) {
      EXPECT_TRUE(at >= 7 && hint.compare(at - 7, 7, "static ") == 0) << "a tile called a block: " << hint;
    }
  }
  ProgramNamesSet(kGameNames);
  I18nSetCatalogFolder((std::string(VEXEL_GAME_DIR) + "/locale").c_str());
  for (int language = I18N_ENGLISH + 1; language < I18N_LANGUAGE_COUNT; ++language) {
    ASSERT_TRUE(I18nSetLanguage(static_cast<I18nLanguage>(language)));
    for (int i = 0; i < 22; ++i) {
      EXPECT_STRNE(I18nText(TitleHint(i)), TitleHint(i))
          << I18nLanguageCode(static_cast<I18nLanguage>(language)) << ": " << TitleHint(i);
    }
  }
  I18nSetLanguage(I18N_ENGLISH);
  I18nSetCatalogFolder(nullptr);
}
}  // namespace
