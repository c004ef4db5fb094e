// The screens that are only a layout and a handler: the introduction pages, the credits and the
// exit confirmation, driven by clicks on their buttons.
#include <gtest/gtest.h>

#include "app/screen.h"
#include "game/screen_ids.h"
#include "gui/button.h"
#include "platform/message.h"
#include "screens/intro_screen.h"

namespace {
void Click(int buttonId) {
  CButton button("", "", "", 0, 0, "", "", 0);
  button.SetId(buttonId);
  ButtonHandlerGet()(&button, BUTTON_CLICK);
}

TEST(MenuScreens, IntroductionPagesThenClose) {
  ScreenReplace(SCREEN_GAME);
  ScreenPush(SCREEN_INTRO);
  Click(2);  // not the page button
  EXPECT_EQ(IntroPageIndex(), 0);
  for (int page = 1; page <= 3; ++page) {
    Click(1);
    EXPECT_EQ(IntroPageIndex(), page);
    EXPECT_EQ(ScreenCurrentId(), SCREEN_INTRO);
  }
  Click(1);  // on the last page: closed
  EXPECT_EQ(ScreenCount(), 1);
  EXPECT_EQ(ScreenCurrentId(), SCREEN_GAME);
  ScreenDestroyAll();
}

TEST(MenuScreens, CreditsAndExitConfirmation) {
  ScreenReplace(SCREEN_GAME);
  ScreenPush(SCREEN_CREDITS);
  Click(1);
  EXPECT_EQ(ScreenCount(), 1);
  ScreenPush(SCREEN_EXIT);
  Click(1);  // stay in the game
  EXPECT_EQ(ScreenCount(), 1);
  ScreenPush(SCREEN_EXIT);
  MessageClear();
  Click(2);  // quit: the quit message with code 0
  PlatformMessage message;
  ASSERT_TRUE(MessageTake(&message));
  EXPECT_EQ(message.type, MSG_QUIT);
  EXPECT_EQ(message.value, 0u);
  ScreenDestroyAll();
}
}  // namespace
