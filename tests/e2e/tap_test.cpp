// End-to-end: a tap (the button pressed and let go between two frames, as a touchpad or a quick
// click gives) reaches the menu buttons like a held click does.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <filesystem>
#include <string>

#include "tests/support/game_run.h"

namespace fs = std::filesystem;

TEST(Tap, AQuickClickOpensTheOptionsLikeAHeldOne) {
  const fs::path root = fs::path(testing::TempDir()) / ("tumbrix2_tap_" + std::to_string(getpid()));
  RunFolderMake(root, RUN_FOLDER_FRESH_SAVES);
  ASSERT_EQ(GameRun(root, GameScript(root, 1, "wait 3300\nquit\n")), 0);
  const std::string options = "wait 3300\nmove 54 136\nframes 2\n";
  ASSERT_EQ(GameRun(root, GameScript(root, 2, options + "click 54 136\nframes 20\ndump held.json\n")), 0);
  ASSERT_EQ(GameRun(root, GameScript(root, 3, options + "down\nup\nframes 20\ndump tapped.json\n")), 0);
  const std::string held = DumpField(ReadText(root / "held.json"), "screens");
  EXPECT_NE(held, "[1]");  // the options are open
  EXPECT_EQ(DumpField(ReadText(root / "tapped.json"), "screens"), held);
  if (!testing::Test::HasFailure()) fs::remove_all(root);
}
