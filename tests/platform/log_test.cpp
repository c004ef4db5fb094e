// Message box texts: the boxes do not break lines, so long texts are broken at spaces first.
// Text for a terminal shows its control bytes instead of sending them.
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
// Text on its way to a terminal: escape sequences, C1 controls and broken UTF-8 are shown, not
// obeyed; letters of any language and a message's own lines stay as they are.
TEST(TerminalText, ControlBytesAreShownEscaped) {
  struct Case {
    const char* text;
    bool keepLineBreaks;
    const char* shown;
  } cases[] = {
      {"plain text", false, "plain text"},
      {"\x1b[2J\x1b]0;title\x07", false, "\\x1b[2J\\x1b]0;title\\x07"},
      {"a\nb\tc\rd", false, "a\\nb\\tc\\rd"},
      {"a\nb\tc\rd", true, "a\nb\tc\\rd"},
      {"\x7f\x01", true, "\\x7f\\x01"},
      {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xf0\x9f\x99\x82", false,
       "Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xf0\x9f\x99\x82"},
      {"\xc2\x9b" "31m", false, "\\xc2\\x9b31m"},  // C1 CSI written as UTF-8
      {"\x9b" "31m \xff \xe2\x80", false, "\\x9b31m \\xff \\xe2\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.text, c.keepLineBreaks), c.shown) << c.text;
}

}  // namespace
