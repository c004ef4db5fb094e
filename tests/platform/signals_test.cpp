// Termination signals: the first one is a request that the message queue turns into one quit
// message; a second one ends the process at once; a signal started ignored stays ignored.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>  // raise, signal
#include <unistd.h>  // _exit

#include "platform/message.h"

namespace {
TEST(Signals, FirstSignalIsOneQuitMessage) {
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SignalsReset();
    MessageClear();
    SignalsInstall();
    ASSERT_EQ(raise(number), 0);
    EXPECT_TRUE(SignalsQuitRequested());
    PlatformMessage message;
    ASSERT_TRUE(MessageTake(&message));
    EXPECT_EQ(message.type, MSG_QUIT);
    EXPECT_EQ(message.value, 0u);
    EXPECT_FALSE(MessageTake(&message)) << "one signal, one quit message";
    SignalsReset();
  }
}

TEST(SignalsDeathTest, SecondSignalEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SignalsInstall();
        raise(SIGTERM);
        if (!SignalsQuitRequested()) _exit(3);
        raise(SIGTERM);
        _exit(4);
      },
      testing::KilledBySignal(SIGTERM), "");
  // Started with SIGINT ignored (a background job): it stays ignored, and is no request.
  EXPECT_EXIT(
      {
        signal(SIGINT, SIG_IGN);
        SignalsInstall();
        raise(SIGINT);
        _exit(SignalsQuitRequested() ? 3 : 0);
      },
      testing::ExitedWithCode(0), "");
}
}  // namespace
