// The screen stack: the three-level limit, the handler kept per level, destruction order, the
// update pass that sees pushes and stops after replaces, the factory table and the message
// screen with its follow-ups and its fatal missing layout.
#include "app/screen.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

#include "game/screen_ids.h"
#include "gui/button.h"
#include "platform/clock.h"

namespace {
std::vector<std::string> g_log;

void HandlerA(CButton*, int) {}
void HandlerB(CButton*, int) {}
void HandlerLater(CButton*, int) {}

// Screens that write their life into the log. Ids below 100 install HandlerA, others HandlerB.
class LoggedScreen : public CScreen {
 public:
  explicit LoggedScreen(int id) : m_id(id) {
    g_log.push_back("make " + std::to_string(id));
    ButtonHandlerSet(id < 100 ? HandlerA : HandlerB);
  }
  ~LoggedScreen() override { g_log.push_back("free " + std::to_string(m_id)); }
  bool Still() const override { return m_id >= 200; }  // ids from 200: nothing moves by itself
  void Update(uint32_t) override {
    g_log.push_back("update " + std::to_string(m_id));
    if (m_id == 50) ScreenPush(51);      // pushes during the pass
    if (m_id == 60) ScreenReplace(61);   // replaces during the pass
  }

 private:
  int m_id;
};

CScreen* LoggedFactory(int id) { return id == 0 ? nullptr : new LoggedScreen(id); }

class ScreenStackTest : public testing::Test {
 protected:
  void SetUp() override {
    ScreenSetFactory(LoggedFactory);
    g_log.clear();
  }
  void TearDown() override {
    ScreenDestroyAll();
    ScreenSetFactory(nullptr);
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (int level = 0; level < ScreenCount(); ++level) ids.push_back(ScreenIdAt(level));
    return ids;
  }
};

TEST_F(ScreenStackTest, FourthPushAndLastPopAreIgnored) {
  ScreenReplace(1);
  ScreenPush(2);
  ScreenPush(3);
  ScreenPush(4);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ScreenCurrentId(), 3);
  EXPECT_EQ(ScreenIdAt(3), 0);
  ScreenPop();
  ScreenPop();
  ScreenPop();
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_EQ(ScreenCurrentId(), 1);
  // An id that makes no screen changes nothing.
  ScreenPush(0);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

TEST_F(ScreenStackTest, OnlyTheTopScreenIsTopAndALateHandlerCanBeRecorded) {
  std::vector<CScreen*> made;
  static std::vector<CScreen*>* s_made;
  s_made = &made;
  ScreenSetFactory([](int id) -> CScreen* {
    CScreen* screen = LoggedFactory(id);
    s_made->push_back(screen);
    return screen;
  });
  ScreenReplace(1);
  ScreenPush(200);
  ScreenPush(3);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_FALSE(ScreenIsTop(nullptr));
  EXPECT_FALSE(ScreenIsTop(made[0]));
  EXPECT_FALSE(ScreenIsTop(made[1]));
  EXPECT_TRUE(ScreenIsTop(made[2]));
  ScreenPop();
  EXPECT_TRUE(ScreenIsTop(made[1]));
  // The screen at level 1 installs a handler after its construction and records it: a screen
  // pushed over it and popped again gives that handler back.
  ButtonHandlerSet(HandlerLater);
  ScreenRecordTopHandler();
  ScreenPush(4);
  EXPECT_EQ(ButtonHandlerGet(), HandlerA);
  ScreenPop();
  EXPECT_EQ(ButtonHandlerGet(), HandlerLater);
}

TEST_F(ScreenStackTest, PopGivesBackTheHandlerRecordedAtConstruction) {
  ScreenReplace(200);             // installs HandlerB
  ButtonHandlerSet(HandlerLater); // the lower screen changes its handler later
  ScreenPush(2);                  // installs HandlerA
  EXPECT_EQ(ButtonHandlerGet(), HandlerA);
  ScreenPop();
  EXPECT_EQ(ButtonHandlerGet(), HandlerB);
}

TEST_F(ScreenStackTest, ReplaceDestroysEveryLevelBottomFirstBeforeMaking) {
  ScreenReplace(1);
  ScreenPush(2);
  ScreenPush(3);
  g_log.clear();
  ScreenReplace(9);
  EXPECT_EQ(g_log, (std::vector<std::string>{"free 1", "free 2", "free 3", "make 9"}));
  EXPECT_EQ(Ids(), (std::vector<int>{9}));
  EXPECT_EQ(ScreenCurrentId(), 9);
}

TEST_F(ScreenStackTest, UpdatePassSeesPushesAndStopsAfterReplace) {
  ScreenReplace(50);
  g_log.clear();
  ScreenUpdateAll(16);  // 50 pushes 51, which is updated in the same pass
  EXPECT_EQ(g_log, (std::vector<std::string>{"update 50", "make 51", "update 51"}));

  ScreenReplace(60);
  ScreenPush(7);
  g_log.clear();
  ScreenUpdateAll(16);  // 60 replaces the stack: 7 is gone, 61 is not updated in this pass
  EXPECT_EQ(g_log, (std::vector<std::string>{"update 60", "free 60", "free 7", "make 61"}));
}

TEST(ScreenFactory, MakesEveryIdOfTheTableAndNothingElse) {
  // The message screen needs a layout that exists: an empty file is a layout without buttons.
  std::string layout = testing::TempDir() + "empty_message.but";
  std::fclose(std::fopen(layout.c_str(), "wb"));
  std::snprintf(ScreenMessageRequest()->layoutName, sizeof ScreenMessageRequest()->layoutName,
                "%s", layout.c_str());
  for (int id = -1; id <= 18; ++id) {
    bool inTable = (id >= 1 && id <= 12) || (id >= 14 && id <= 16);
    CScreen* screen = ScreenCreate(id);
    EXPECT_EQ(screen != nullptr, inTable) << "id " << id;
    delete screen;
  }
  std::remove(layout.c_str());
}

int g_actionButton = 0;
int g_screensWhenActionRan = 0;
void RecordAction(int buttonId) {
  g_actionButton = buttonId;
  g_screensWhenActionRan = ScreenCount();
}

TEST(MessageScreen, ClickClosesPushesFollowUpThenRunsAction) {
  std::string layout = testing::TempDir() + "paused.but";
  std::fclose(std::fopen(layout.c_str(), "wb"));
  ClockUseVirtual(0);
  ScreenSetFactory(nullptr);
  ScreenReplace(SCREEN_FAIL);  // any screen as the bottom level
  ScreenShowMessage(layout.c_str(), 0, nullptr);
  ScreenMessageRequest()->followUpScreenId = SCREEN_LEVEL_START;  // set just after the push
  ScreenMessageRequest()->followUpAction = RecordAction;
  ASSERT_EQ(ScreenCurrentId(), SCREEN_MESSAGE);

  CButton button("", "", "", 0, 0, "", "", 0);
  button.SetId(0);
  ButtonHandlerGet()(&button, BUTTON_CLICK);  // id 0 does nothing
  EXPECT_EQ(ScreenCurrentId(), SCREEN_MESSAGE);
  button.SetId(3);
  ButtonHandlerGet()(&button, BUTTON_OVER);   // only clicks count
  EXPECT_EQ(ScreenCurrentId(), SCREEN_MESSAGE);
  ButtonHandlerGet()(&button, BUTTON_CLICK);
  EXPECT_EQ(ScreenIdAt(0), SCREEN_FAIL);
  EXPECT_EQ(ScreenIdAt(1), SCREEN_LEVEL_START);
  EXPECT_EQ(g_actionButton, 3);
  EXPECT_EQ(g_screensWhenActionRan, 2);  // after the follow-up screen was pushed
  EXPECT_EQ(ScreenMessageRequest()->followUpScreenId, 0);
  EXPECT_EQ(ScreenMessageRequest()->followUpAction, nullptr);
  ScreenDestroyAll();
  std::remove(layout.c_str());
}

TEST(MessageScreenDeathTest, MissingLayoutEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ScreenSetFactory(nullptr);
        ScreenReplace(SCREEN_FAIL);
        ScreenShowMessage("resources/no_such_layout.but", 0, nullptr);
      },
      testing::ExitedWithCode(255), "Tumbrix 2 Install Is Corrupted");
}
}  // namespace

TEST_F(ScreenStackTest, TheStackIsStillOnlyWhileEveryLevelIs) {
  ScreenReplace(200);
  EXPECT_TRUE(ScreenAllStill());
  ScreenPush(10);  // a moving screen over a still one
  EXPECT_FALSE(ScreenAllStill());
  ScreenPush(201);  // a still dialog does not stop what moves below it
  EXPECT_FALSE(ScreenAllStill());
  ScreenPop();
  ScreenPop();
  EXPECT_TRUE(ScreenAllStill());
  ScreenReplace(10);
  EXPECT_FALSE(ScreenAllStill());
}
