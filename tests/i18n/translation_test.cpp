// The translation table: keys, line trimming, lookups against hand-written tables (out of step,
// long lines, byte-order mark, CRLF, no final line feed), appends, and the gathering pass.
#include <filesystem>

#include "tests/gui/gui_fixture.h"

namespace {

TEST(TranslationKey, FirstByteSumLastByte) {
  struct Case {
    std::string text, key;
  };
  const Case cases[] = {
      {"Play", "P0196y"},
      {"a", "a0061a"},
      {"\xE9", "\xE9" "ffe9\xE9"},                       // 0xE9 counts as -23
      {"a\x80", "a" "ffe1\x80"},                        // 97 - 128
      {std::string(600, 'z'), "z" "1df0" "z"},         // 600 x 122 = 73200 = 0x11df0, wraps
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, TranslationKey(c.text.c_str()));
}

TEST(TranslationKey, TrimLineEndDropsOneLowByte) {
  struct Case {
    std::string line, trimmed;
  };
  const Case cases[] = {
      {"abc\n", "abc"}, {"abc", "abc"},       {"", ""},           {"\n", ""},
      {"ab\n\n", "ab\n"}, {"ab\xFF", "ab"},   {"ab\x1F", "ab"},   {"ab ", "ab "},
  };
  for (const Case& c : cases) {
    std::string buffer = c.line;
    TrimLineEnd(&buffer[0]);
    EXPECT_EQ(c.trimmed, std::string(buffer.c_str())) << c.line;
  }
}

class TranslationTest : public GuiTest {
 protected:
  std::string Table() { return folder + "/translation.txt"; }
  // The replacement for the text, "<none>" when nothing answers; the extra line after a bar.
  std::string Look(const char* text) {
    const char* extra = nullptr;
    const char* found = TranslationLookup(text, &extra);
    if (!found) return "<none>";
    return std::string(found) + "|" + extra;
  }
};

TEST_F(TranslationTest, LookupsInHandWrittenTables) {
  const std::string longLine(5000, 'x');
  struct Case {
    const char* name;
    std::string table;
    const char* text;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "P0196y\nPlay\n->Spielen\n20,arial\n", "Play", "Spielen|20,arial"},
      {"second entry", "a0061a\na\n->b\n1,x\nP0196y\nPlay\n->Go\n2,y\n", "Play", "Go|2,y"},
      {"the first entry with the key wins", "P0196y\nPlay\n->first\n1,x\nP0196y\nPyay\n->second\n2,y\n",
       "Pkby", "first|1,x"},  // Pkby shares the key: same ends, same sum
      {"CRLF line ends", "P0196y\r\nPlay\r\n->Spielen\r\n20,arial\r\n", "Play", "Spielen|20,arial"},
      {"byte-order mark", "\xEF\xBB\xBFP0196y\nPlay\n->Spielen\n20,arial\n", "Play",
       "Spielen|20,arial"},
      {"no final line feed", "P0196y\nPlay\n->Spielen\n20,arial", "Play", "Spielen|20,arial"},
      {"replacement shorter than the arrow", "P0196y\nPlay\n-\n20,arial\n", "Play", "|20,arial"},
      {"entry cut off by the end", "P0196y\nPlay\n->Spielen\n", "Play", "<none>"},
      {"missing text", "a0061a\na\n->b\n1,x\n", "Play", "<none>"},
      {"an entry one line short puts the rest out of step",
       "a0061a\na\n->b\nP0196y\nPlay\n->Go\n2,y\n", "Play", "<none>"},
      // 5000 characters come as two pieces of 4094 and 906: two lines, so the entry after the
      // long one is read out of step, and a key line built to sit at the right place answers.
      {"a long line counts as two", "x0000x\n" + longLine + "\n->" "\n-\nP0196y\nPlay\n->Go\n2,y\n",
       "Play", "<none>"},
      {"a long line, realigned", "x0000x\n" + longLine + "\n->\nP0196y\nPlay\n->Go\n2,y\n", "Play",
       "Go|2,y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(Table(), c.table);
    EXPECT_EQ(c.expected, Look(c.text));
  }
}

TEST_F(TranslationTest, LongExtraLineIsCutAtItsBuffer) {
  const std::string extra(1500, 'e');
  WriteText(Table(), "P0196y\nPlay\n->Go\n" + extra + "\n");
  EXPECT_EQ("Go|" + std::string(1022, 'e'), Look("Play"));
}

TEST_F(TranslationTest, MissingTableAnswersNothingAndAddCreatesIt) {
  EXPECT_EQ("<none>", Look("Play"));
  TranslationAdd("", "", "");  // an empty text is never added
  EXPECT_EQ("", ReadText(Table()));
  // Nor one that would split its entry: the table stays in step.
  TranslationAdd("two\nlines", "two\nlines", "20,arial");
  TranslationAdd("Play", "Play", "20,\narial");
  EXPECT_EQ("", ReadText(Table()));
  TranslationAdd("Play", "Play", "20,arial");
  EXPECT_EQ("P0196y\nPlay\n->Play\n20,arial\n", ReadText(Table()));
  EXPECT_EQ("Play|20,arial", Look("Play"));
}

TEST_F(TranslationTest, AddAfterATableWithoutFinalLineFeedKeepsTheEntriesInStep) {
  WriteText(Table(), "a0061a\na\n->b\n1,x");
  TranslationAdd("Play", "Play", "20,arial");
  EXPECT_EQ("a0061a\na\n->b\n1,x\nP0196y\nPlay\n->Play\n20,arial\n", ReadText(Table()));
  EXPECT_EQ("Play|20,arial", Look("Play"));
  EXPECT_EQ("b|1,x", Look("a"));
}

// A table that cannot be read whole (a folder by its name, one longer than any table the game
// fills) is never replaced by a table of the new entry alone.
TEST_F(TranslationTest, AddKeepsATableItCannotRead) {
  WriteText(Table(), "a0061a\na\n->b\n1,x\n");
  std::filesystem::resize_file(Table(), uint64_t(64) << 20);  // sparse
  TranslationAdd("Play", "Play", "20,arial");
  EXPECT_EQ(std::filesystem::file_size(Table()), uint64_t(64) << 20);
  EXPECT_EQ("<none>", Look("a"));  // too long to be read for lookups either
  std::filesystem::remove(Table());
  std::filesystem::create_directories(Table() + "/inside");
  TranslationAdd("Play", "Play", "20,arial");
  EXPECT_TRUE(std::filesystem::is_directory(Table() + "/inside"));
}

TEST_F(TranslationTest, GatherCreatesTheTableOnlyWhenItIsMissing) {
  LayoutRawRecord first = ImageRecord(1, 0, 0, "n");
  first.tooltip = Str("Play");
  first.fontName = Str("arial");
  first.fontSize = 20;
  LayoutRawRecord second = ImageRecord(2, 0, 0, "n");
  second.tooltip = Str("a");
  WriteBytes(folder + "/b.BUT", LayoutBytes({second}));
  WriteBytes(folder + "/a.but", LayoutBytes({first, first}));
  WriteBytes(folder + "/c.txt", LayoutBytes({second}));  // not a layout
  new CButton("n", nullptr, nullptr, 0, 0, nullptr, nullptr, 0);
  ButtonsDestroyAll();

  LayoutGatherTranslations();
  const std::string gathered = "P0196y\nPlay\n->Play\n20,arial\na0061a\na\n->a\n0,\n";
  EXPECT_EQ(gathered, ReadText(Table()));
  EXPECT_EQ(0, ButtonsCount());

  WriteBytes(folder + "/d.but", LayoutBytes({[] {
    LayoutRawRecord raw = ImageRecord(3, 0, 0, "n");
    raw.tooltip = Str("New");
    return raw;
  }()}));
  LayoutGatherTranslations();
  EXPECT_EQ(gathered, ReadText(Table()));
}

}  // namespace
