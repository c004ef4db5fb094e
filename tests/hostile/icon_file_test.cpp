// Damaged copies of the game's own icon (generated at build time): the reader refuses what it
// cannot decode and never reads past the file; what it accepts has all its pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/ico.h"
#include "tests/hostile/mutate.h"

namespace {

TEST(HostileIcon, DamagedIconsDecodeOrAreRefused) {
  std::vector<uint8_t> icon;
  ASSERT_TRUE(FileReadAll((std::string(VEXEL_GAME_DIR) + "/icon.ico").c_str(), icon));
  IcoImage image;
  ASSERT_TRUE(IcoRead(icon.data(), icon.size(), &image));
  Mutator mutator(51);
  int accepted = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = icon;
    // Most damage goes to the directory and the image headers, where sizes and offsets live.
    std::vector<uint8_t> head(file.begin(), file.begin() + static_cast<long>(std::min<size_t>(file.size(), 256)));
    head = mutator.Damage(head);
    file.erase(file.begin(), file.begin() + static_cast<long>(std::min<size_t>(file.size(), 256)));
    file.insert(file.begin(), head.begin(), head.end());
    if (round % 5 == 0) file = mutator.Damage(file);
    file.shrink_to_fit();
    IcoImage out;
    if (!IcoRead(file.data(), file.size(), &out)) continue;
    ++accepted;
    ASSERT_GT(out.width, 0);
    ASSERT_GT(out.height, 0);
    ASSERT_EQ(out.pixels.size(), static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
