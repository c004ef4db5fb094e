// The first-run marker: created once, found afterwards; a place that cannot hold it counts as a
// later run.
#include "platform/first_run.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>  // getpid

#include "tests/support/game_names.h"

TEST(FirstRunMarker, CreatedOnceThenFound) {
  ProgramNamesSet(kGameNames);
  std::string config = testing::TempDir() + "first_run_config_" + std::to_string(::getpid());
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
  EXPECT_EQ(FirstRunMarkerOpenOrCreate(), FIRST_RUN_CREATED);  // folders made on the way
  EXPECT_EQ(FirstRunMarkerOpenOrCreate(), FIRST_RUN_LATER);
  EXPECT_EQ(std::string(FirstRunMarkerPath()), config + "/tumbrix2/first_run_done");
  std::remove(FirstRunMarkerPath());
  std::remove((config + "/tumbrix2").c_str());
  std::remove(config.c_str());

  // A file where the folder should be: neither opened nor created.
  std::string blocked = testing::TempDir() + "first_run_blocked_" + std::to_string(::getpid());
  std::fclose(std::fopen(blocked.c_str(), "w"));
  ASSERT_EQ(setenv("XDG_CONFIG_HOME", blocked.c_str(), 1), 0);
  EXPECT_EQ(FirstRunMarkerOpenOrCreate(), FIRST_RUN_FAILED);
  std::remove(blocked.c_str());
}
