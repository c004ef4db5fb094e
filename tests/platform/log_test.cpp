// Message box texts: the boxes do not break lines, so long texts are broken at spaces first.
#include <gtest/gtest.h>

#include "platform/log.h"

namespace {
TEST(MessageBoxWrap, BreaksAtSpacesWithinTheColumnsAndKeepsLongWordsWhole) {
  const struct {
    const char* text;
    int columns;
    const char* wrapped;
  } cases[] = {
      {"", 10, ""},
      {"short text", 10, "short text"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"a resources/gamestate.dat: b", 8, "a\nresources/gamestate.dat:\nb"},
      {"own\nlines  kept", 20, "own\nlines kept"},
      {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 7, "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"},  // letters, not bytes
      {"x y", 0, "x\ny"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageBoxWrap(c.text, c.columns), c.wrapped) << c.text;
  }
  EXPECT_EQ(MessageBoxWrap(nullptr, 10), "");
  // The notice of an unreadable save, about 150 characters: lines of at most 60.
  const std::string notice = MessageBoxWrap(
      "Tumbrix 2 cannot read its saved game resources/gamestate.dat: Is a directory. The file "
      "is left as it is, and nothing is saved while the game runs this time.",
      60);
  size_t start = 0;
  int lines = 0;
  for (size_t end = notice.find('\n'); ; end = notice.find('\n', start)) {
    const size_t length = (end == std::string::npos ? notice.size() : end) - start;
    EXPECT_LE(length, 60u);
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(lines, 3);
}
}  // namespace
