// Board model: the random generator, the seed tables, reset, clear and level files.
#include <gtest/gtest.h>

#include "game/board.h"

TEST(GameRandom, SeedOneGivesTheRuntimeSequence) {
  GameSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(GameRand(), value);
}

TEST(GameRandom, SeedTablesTakeFourDrawsPerLevel) {
  SeedTablesFill();
  EXPECT_EQ(SeedTableEntry(0, 0), 41u);
  EXPECT_EQ(SeedTableEntry(1, 0), 18467u);
  EXPECT_EQ(SeedTableEntry(2, 0), 6334u);
  EXPECT_EQ(SeedTableEntry(3, 0), 26500u);
  EXPECT_EQ(SeedTableEntry(0, 1), 19169u);
}
