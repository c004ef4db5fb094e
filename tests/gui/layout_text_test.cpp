// The layout compiler and decompiler: any .but comes back byte for byte from its text, hand
// written text compiles to the records it names, and mistakes are reported with file and line.
#include <random>

#include "tests/gui/gui_fixture.h"
#include "tools/layout/layout_text.h"

namespace {

// Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a function
// that returns one. On failure the test goes on with whatever is in out.
std::vector<uint8_t> Compile(const std::string& text) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(LayoutCompileText(text, "t.txt", &out, &error)) << error;
  return out;
}

TEST(LayoutText, AnyFileComesBackByteForByte) {
  // The smallest int is written as a subtraction because 2147483648 by itself does not fit an int.
  // The image names mix quotes and a backslash with an absent name and an empty one, which the
  // text must keep apart.
  LayoutRawRecord odd = ImageRecord(-5, 2147483647, -2147483647 - 1, "a\\b \"q\"", nullptr, "");
  odd.flags = 0xFFFFFFFF;
  odd.textColour = 0;
  odd.text = Raw("no terminator");
  odd.tooltip = Raw(std::string("two\0parts\0", 10));
  odd.fontName = Raw(std::string(1, '\0'));
  odd.behaviour = Str("CMenuBackground");
  // Line breaks, a tab and bytes outside printable ASCII only survive if they are written as
  // escapes.
  odd.param1 = Str("300\n\t\r\xE9\x7F");
  LayoutRawRecord plain = ImageRecord(1, 10, 20, "button.bmp", "button_over.bmp");
  plain.text = Str("New Game");
  plain.fontName = Str("arial");
  plain.fontSize = 20;
  std::vector<std::vector<uint8_t>> files = {
      {},
      LayoutBytes({plain}),
      LayoutBytes({plain, odd, plain}),
      {1, 2, 3},
  };
  std::vector<uint8_t> cut = LayoutBytes({plain, odd});
  // Five bytes reach past parameter 2's length word into parameter 1, so the second record is
  // incomplete. Like the three lone bytes above, it can only be kept as a tail of raw bytes.
  cut.resize(cut.size() - 5);
  files.push_back(cut);
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> garbage(random() % 200);
    // Two bytes in three are below 5, so that many length words stay small enough for real records
    // to appear.
    for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(random() % 3 ? random() % 5 : random());
    files.push_back(garbage);
  }
  for (const std::vector<uint8_t>& bytes : files) {
    std::string text = LayoutDecompile(bytes);
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(LayoutCompileText(text, "round.txt", &again, &error)) << error << "\n" << text;
    ASSERT_EQ(bytes, again) << text;
    EXPECT_EQ(text, LayoutDecompile(again));
  }
}

TEST(LayoutText, HandWrittenTextWithCommentsAndDefaults) {
  // The doubled backslashes are for C++: the layout compiler sees \xE9 and has to decode it
  // itself.
  std::vector<uint8_t> bytes = Compile(
      "# the options screen\n"
      "\n"
      "button {   # the first button\n"
      "  id = 3\n"
      "  x = -10\n"
      "  y = 0x20\n"
      "  normal = \"art/ui/ok.bmp\"   # a # inside quotes stays: \"#\"\n"
      "  text = \"Caf\\xE9 #1\"\n"
      "  wrap = yes\n"
      "  font = \"arial\"\n"
      "  font_size = 20\n"
      "  behaviour = \"CMenuBackground\"\n"
      "  param1 = \"300\"\n"
      "}\n"
      "button {\n"
      "}\n");
  size_t offset = 0;
  ButtonRecord record;
  bool accepted;
  ASSERT_EQ(LAYOUT_READ_OK, LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted));
  EXPECT_EQ(3, record.id);
  EXPECT_EQ(-10, record.x);
  EXPECT_EQ(32, record.y);
  EXPECT_EQ("art/ui/ok.bmp", *record.images[0]);
  EXPECT_FALSE(record.images[1].has_value());
  EXPECT_EQ("Caf\xE9 #1", *record.text);
  EXPECT_TRUE(record.wrap);
  EXPECT_FALSE(record.leftAlign);
  EXPECT_EQ(0xFFFFFFFFu, record.textColour);  // the default colour is opaque white
  EXPECT_EQ("CMenuBackground", *record.behaviour);
  EXPECT_EQ("300", record.param1);
  EXPECT_EQ("", record.param2);  // stored with length 0
  // Kept because the next read moves the offset on, and the size of the second record is measured
  // from here.
  const size_t firstEnd = offset;
  ASSERT_EQ(LAYOUT_READ_OK, LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted));
  EXPECT_EQ(0, record.id);
  EXPECT_EQ(56u, bytes.size() - firstEnd);  // the empty button is the smallest record
  EXPECT_EQ(bytes.size(), offset);
}

// The messages are compared whole, so a new field or a changed wording has to be carried over into
// these rows.
TEST(LayoutText, MistakesNameTheFileAndLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The numbers lie just outside their ranges: 2147483648 is one above the largest signed value
  // and 0x100000000 one above 32 bits. A fault seen only at the end of a button needs care with
  // lines: misplaced parameters are reported at the closing brace, a missing brace at the line
  // where the button starts.
  const Case cases[] = {
      {"id = 1\n", "t.txt:1: expected 'button {' to start a button (or 'tail = bytes \"...\"')"},
      {"button {\n  colour = red\n}\n", "t.txt:2: expected a number, found 'red'"},
      {"button {\n\n  idd = 1\n}\n", "t.txt:3: unknown field 'idd' (fields: id x y box_width "
                                     "font_size wrap left_align other_flags colour normal hover "
                                     "pressed text tooltip font behaviour param1 param2)"},
      {"button {\n  x = 1\n  x = 2\n}\n", "t.txt:3: 'x' is given twice in one button"},
      {"button {\n  x = 2147483648\n}\n",
       "t.txt:2: '2147483648' does not fit in a signed 32-bit number"},
      {"button {\n  colour = 0x100000000\n}\n", "t.txt:2: '0x100000000' does not fit in 32 bits"},
      {"button {\n  colour = -1\n}\n", "t.txt:2: '-1' does not fit in 32 bits"},
      {"button {\n  text = \"open\n}\n", "t.txt:2: the string has no closing quote"},
      {"button {\n  text = \"a\\q\"\n}\n",
       "t.txt:2: unknown escape \\q (use \\\\ \\\" \\n \\r \\t \\xHH)"},
      {"button {\n  text = \"\\x4\"\n}\n", "t.txt:2: \\x needs two hexadecimal digits"},
      {"button {\n  text = Play\n}\n", "t.txt:2: expected \"text\", none or bytes \"...\""},
      {"button {\n  wrap = maybe\n}\n", "t.txt:2: expected yes or no"},
      {"button {\n  other_flags = 3\n}\n",
       "t.txt:2: other_flags may not hold bits 0 and 1: use wrap and left_align"},
      {"button {\n  param1 = \"1\"\n}\n",
       "t.txt:3: param1 and param2 are only stored with a behaviour; the button starting at line 1 "
       "has none"},
      {"\nbutton {\n  x = 1\n", "t.txt:2: the button has no closing '}'"},
      {"tail = bytes \"\\x01\"\nbutton {\n}\n", "t.txt:2: nothing may follow the tail"},
      {"button {\n  x 1\n}\n", "t.txt:2: expected 'name = value' or '}' to end the button"},
      {"button {\n  x = 1;\n}\n", "t.txt:2: unexpected character ';'"},
  };
  for (const Case& c : cases) {
    // Starts with a byte in it, so that the check for emptiness proves a failed compile clears the
    // output and does not just leave it alone.
    std::vector<uint8_t> out = {9};
    std::string error;
    EXPECT_FALSE(LayoutCompileText(c.text, "t.txt", &out, &error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
    EXPECT_TRUE(out.empty());
  }
}

TEST(LayoutText, GarbageTextFailsCleanly) {
  // Pieces of the language in random order, so the parser goes deep before it finds the fault.
  const char* pieces[] = {"button", "{", "}", "=", "\n", " ", "\"", "\\", "\\x", "x", "0x",
                          "-", "12", "none", "bytes", "#", "text", "param1", "behaviour", "\xFF",
                          "tail"};
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // The 21 is the number of pieces above and must change with them: too large reads past the
    // array, too small leaves pieces unused.
    for (int piece = random() % 40; piece > 0; --piece) text += pieces[random() % 21];
    std::vector<uint8_t> out;
    std::string error;
    // Some mixtures are valid, the empty text among them, so success is allowed and only failures
    // are checked.
    if (!LayoutCompileText(text, "g.txt", &out, &error)) {
      // rfind with position 0 can only match at the very start, so 0 means that the message begins
      // with the file name.
      EXPECT_EQ(0u, error.rfind("g.txt:", 0)) << error;
      EXPECT_TRUE(out.empty());
    }
  }
}

}  // namespace
