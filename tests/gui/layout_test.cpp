// Layout files: the record reader against stored bytes, hostile files, LayoutLoad and
// LayoutUnload with their tags, and the tooltips' trip through the translation table.
#include <random>

#include "tests/gui/gui_fixture.h"

namespace {

// Appends the value as four bytes, lowest byte first: 42 becomes 2A 00 00 00. The cast to unsigned
// comes before the shift, so a negative value gives its two's complement bytes; -1 becomes four
// times FF.
void PutInt(std::vector<uint8_t>* out, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out->push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
  }
}

// Copies the pointers of the linked list in list order, so a test can index them. The buttons
// still belong to the list, and the pointers go stale once those buttons are destroyed.
std::vector<CButton*> AllButtons() {
  std::vector<CButton*> buttons;
  for (CButton* button = ButtonsFirst(); button; button = button->next) buttons.push_back(button);
  return buttons;
}

// Each raw record is turned into file bytes and read back through LayoutReadRecord, so the rows
// check what the stored lengths mean, not only what the characters are.
TEST(LayoutRecord, StringFieldsByTheirLengths) {
  // Each row stores one record and says what the game makes of it.
  struct Case {
    const char* name;
    LayoutRawRecord raw;
    // These say whether the optional field holds a value at all. A field can be present and still
    // be the empty string, as the image name is in the length one row.
    bool hasNormal, hasText, hasTooltip, hasFont, hasBehaviour;
    std::string normal, text, font, param1;
  };
  LayoutRawRecord plain = ImageRecord(1, 0, 0, "n");
  plain.text = Str("Play");
  plain.tooltip = Str("Start");
  plain.fontName = Str("arial");
  // The same single zero byte is read in two ways: the image name and the font name become present
  // but empty strings, while the text and the tooltip count as absent.
  LayoutRawRecord lengthOne = plain;
  lengthOne.normalImage = Raw(std::string(1, '\0'));
  lengthOne.text = Raw(std::string(1, '\0'));
  lengthOne.tooltip = Raw(std::string(1, '\0'));
  lengthOne.fontName = Raw(std::string(1, '\0'));
  LayoutRawRecord noNul = plain;  // a string without its terminator is taken whole
  noNul.text = Raw("Go");
  LayoutRawRecord behaviour = plain;
  behaviour.behaviour = Str("CMenuBackground");
  behaviour.param1 = Str("300");
  // A behaviour holding only its terminator has length 1, not 0, so it is present with an empty
  // name. Only length 0 means that there is none.
  LayoutRawRecord emptyBehaviour = plain;
  emptyBehaviour.behaviour = Raw(std::string(1, '\0'));
  const Case cases[] = {
      {"plain", plain, true, true, true, true, false, "n", "Play", "arial", ""},
      {"length one", lengthOne, true, false, false, true, false, "", "", "", ""},
      {"no terminator", noNul, true, true, true, true, false, "n", "Go", "arial", ""},
      {"behaviour, empty parameter 2", behaviour, true, true, true, true, true, "n", "Play",
       "arial", "300"},
      {"behaviour named empty", emptyBehaviour, true, true, true, true, true, "n", "Play", "arial",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = LayoutBytes({c.raw});
    size_t offset = 0;
    ButtonRecord record;
    bool accepted = false;
    // Assertions rather than expectations here: the checks below read the record, which means
    // nothing if the read failed or the record was refused.
    ASSERT_EQ(LAYOUT_READ_OK,
              LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(bytes.size(), offset);
    EXPECT_EQ(c.hasNormal, record.images[0].has_value());
    // The guard is needed because dereferencing an empty optional is undefined behaviour.
    if (c.hasNormal) { EXPECT_EQ(c.normal, *record.images[0]); }
    EXPECT_FALSE(record.images[1].has_value());
    EXPECT_EQ(c.hasText, record.text.has_value());
    if (c.hasText) { EXPECT_EQ(c.text, *record.text); }
    EXPECT_EQ(c.hasTooltip, record.tooltip.has_value());
    EXPECT_EQ(c.hasFont, record.fontName.has_value());
    if (c.hasFont) { EXPECT_EQ(c.font, *record.fontName); }
    EXPECT_EQ(c.hasBehaviour, record.behaviour.has_value());
    EXPECT_EQ(c.param1, record.param1);
    EXPECT_EQ("", record.param2);
  }
}

TEST(LayoutRecord, NumbersAndFlagsAsStored) {
  // Negative positions and ids must survive, so these words are read as signed numbers.
  LayoutRawRecord raw = ImageRecord(-7, -20, 599, nullptr);
  // The lowest hexadecimal digit is 2, binary 0010: bit 0, wrap, is clear and bit 1, left-align,
  // is set.
  raw.flags = 0xFFFFFFF2u;  // left-align without wrap; the other bits mean nothing
  raw.boxWidth = 250;
  raw.textColour = 0x80FF0000;
  raw.fontSize = 22;
  std::vector<uint8_t> bytes = LayoutBytes({raw});
  // Seven numbers and seven string lengths of zero make 14 words, and 14 * 4 = 56. The two
  // parameters take no space at all when the behaviour has length 0.
  ASSERT_EQ(56u, bytes.size());  // the smallest record: fourteen words
  size_t offset = 0;
  ButtonRecord record;
  bool accepted;
  ASSERT_EQ(LAYOUT_READ_OK, LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted));
  EXPECT_EQ(-7, record.id);
  EXPECT_EQ(-20, record.x);
  EXPECT_EQ(599, record.y);
  EXPECT_FALSE(record.wrap);
  EXPECT_TRUE(record.leftAlign);
  EXPECT_EQ(250, record.boxWidth);
  EXPECT_EQ(0x80FF0000u, record.textColour);
  EXPECT_EQ(22, record.fontSize);
}

// Proves that no parameter lengths are stored after an absent behaviour. A reader that still
// expected them would take the 42 for the length of parameter 1 and lose its place in the file.
TEST(LayoutRecord, BehaviourOfLengthZeroEndsTheRecord) {
  std::vector<uint8_t> bytes = LayoutBytes({ImageRecord(1, 0, 0, nullptr)});
  PutInt(&bytes, 42);  // the next record's id follows the zero length at once
  std::vector<uint8_t> rest = LayoutBytes({ImageRecord(2, 0, 0, nullptr)});
  // The first four bytes, the id 2, are left out because the 42 written above stands in their
  // place.
  bytes.insert(bytes.end(), rest.begin() + 4, rest.end());
  size_t offset = 0;
  LayoutRawRecord raw;
  ASSERT_EQ(LAYOUT_READ_OK, LayoutReadRaw(bytes.data(), bytes.size(), &offset, &raw));
  EXPECT_EQ(56u, offset);
  ASSERT_EQ(LAYOUT_READ_OK, LayoutReadRaw(bytes.data(), bytes.size(), &offset, &raw));
  EXPECT_EQ(42, raw.id);
  EXPECT_EQ(LAYOUT_READ_END, LayoutReadRaw(bytes.data(), bytes.size(), &offset, &raw));
}

TEST(LayoutRecord, FontNameLimit) {
  // The length in the file counts the terminator. Str adds it, so 1023 letters are stored as 1024
  // bytes, the longest name accepted, and 1024 letters as 1025 bytes, the first one refused.
  for (size_t length : {size_t(1024), size_t(1025)}) {
    LayoutRawRecord raw = ImageRecord(1, 0, 0, nullptr);
    raw.text = Str("x");
    raw.fontName = Str(std::string(length - 1, 'f'));
    std::vector<uint8_t> bytes = LayoutBytes({raw});
    size_t offset = 0;
    ButtonRecord record;
    bool accepted;
    // The status stays OK for the refused record too: it speaks of the file's structure, while the
    // accepted flag speaks of the content. A caller has to look at both.
    EXPECT_EQ(LAYOUT_READ_OK,
              LayoutReadRecord(bytes.data(), bytes.size(), &offset, &record, &accepted));
    EXPECT_EQ(length <= 1024, accepted) << length;
    EXPECT_EQ(bytes.size(), offset);  // a rejected record is still passed over whole
  }
}

TEST(LayoutRecord, EveryCutOfARecordIsTruncated) {
  LayoutRawRecord raw = ImageRecord(1, 2, 3, "normal", "hover", "pressed");
  raw.text = Str("Text");
  raw.tooltip = Str("Tip");
  raw.fontName = Str("arial");
  raw.behaviour = Str("B");
  raw.param1 = Str("1");
  raw.param2 = Str("2");
  std::vector<uint8_t> bytes = LayoutBytes({raw});
  // Stops one short of the full size, since the whole record would be read without fault.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // A copy of exactly the cut length, so that the sanitizer sees any read past its end.
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
    size_t offset = 0;
    LayoutRawRecord out;
    // With fewer than four bytes left there is not even an id, which counts as the end of the
    // file. From the fourth byte on a record has begun, so any shortage is a truncation.
    LayoutReadStatus expected = cut < 4 ? LAYOUT_READ_END : LAYOUT_READ_TRUNCATED;
    EXPECT_EQ(expected, LayoutReadRaw(part.data(), part.size(), &offset, &out)) << cut;
    // A failed read leaves the offset where the record began, so the caller still knows how far
    // the good data reached.
    EXPECT_EQ(0u, offset);
  }
}

TEST(LayoutRecord, HostileLengths) {
  struct Case {
    const char* name;
    int32_t length;
    LayoutReadStatus expected;
  };
  const Case cases[] = {
      {"negative", -1, LAYOUT_READ_DAMAGED},
      {"most negative", INT32_MIN, LAYOUT_READ_DAMAGED},
      {"far beyond the file", INT32_MAX, LAYOUT_READ_TRUNCATED},
      {"one beyond the file", 5, LAYOUT_READ_TRUNCATED},
  };
  // The six words and the length take 28 bytes and four more follow, so a length of 5 asks for
  // just one byte too many. INT32_MAX added to the offset would overflow a signed 32-bit sum, so
  // the bounds check must not be done that way.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    for (int word = 0; word < 6; ++word) PutInt(&bytes, 0);
    PutInt(&bytes, c.length);  // the normal image's length
    bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
    size_t offset = 0;
    LayoutRawRecord raw;
    EXPECT_EQ(c.expected, LayoutReadRaw(bytes.data(), bytes.size(), &offset, &raw)) << c.name;
  }
}

TEST(LayoutRecord, GarbageNeverReadsPastTheEndAndAlwaysAdvances) {
  // The fixed seed gives the same 3000 inputs on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(random() % 300);
    // Small words make plausible lengths, so that records are really read and not only refused.
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 6);
    size_t offset = 0;
    LayoutRawRecord raw;
    int records = 0;
    while (LayoutReadRaw(bytes.data(), bytes.size(), &offset, &raw) == LAYOUT_READ_OK) {
      ASSERT_LE(offset, bytes.size());
      // At most 299 bytes hold no more than five records of 56 bytes. The limit of 10 is therefore
      // only reached if the offset stops advancing, and it turns an endless loop into a failure.
      ASSERT_LT(++records, 10);  // every record is at least 56 bytes
    }
  }
}

// The raw form has to keep what the game ignores, such as unused flag bits, missing terminators
// and bytes after an inner zero, or rewriting a file would change it.
TEST(LayoutRecord, WriterGivesBackTheStoredBytes) {
  LayoutRawRecord raw = ImageRecord(9, 1, 2, "a", nullptr, "c");
  raw.flags = 0xDEADBEEF;
  raw.text = Raw("no terminator");
  // The explicit length 10 is needed, as a string built from the bare literal would end at the
  // first zero: 3 + 1 + 5 + 1 bytes are stored.
  raw.tooltip = Raw(std::string("two\0parts\0", 10));
  raw.fontName = Raw(std::string(1, '\0'));
  raw.behaviour = Str("B");
  raw.param2 = Str("2");  // parameter 1 stored with length 0
  std::vector<uint8_t> bytes = LayoutBytes({raw, ImageRecord(3, 4, 5, nullptr)});
  size_t offset = 0;
  std::vector<uint8_t> again;
  LayoutRawRecord read;
  while (LayoutReadRaw(bytes.data(), bytes.size(), &offset, &read) == LAYOUT_READ_OK) {
    LayoutWriteRaw(read, &again);
  }
  // Comparing the whole output also catches a loop that ended early, because the second record
  // would then be missing.
  EXPECT_EQ(bytes, again);
}

class LayoutLoadTest : public GuiTest {};

// The return value tells a file that could not be read from one without records: an empty file is
// a success that creates no buttons.
TEST_F(LayoutLoadTest, MissingAndEmptyFiles) {
  EXPECT_FALSE(LayoutLoad((folder + "/absent.but").c_str()));
  EXPECT_TRUE(Load({}));
  EXPECT_EQ(0, ButtonsCount());
}

TEST_F(LayoutLoadTest, RecordsAppendInFileOrderAndTheLastTakesThePress) {
  // The constructor itself puts the button into the list; nothing else adds it. It is there before
  // the load, so the loaded records must come after it.
  CButton* earlier = new CButton("n", nullptr, nullptr, 0, 0, nullptr, nullptr, 0);
  earlier->SetId(99);
  ASSERT_TRUE(Load({ImageRecord(1, 10, 10, "n"), ImageRecord(2, 20, 10, "n"),
                    ImageRecord(3, 30, 10, "n")}));
  std::vector<CButton*> buttons = AllButtons();
  ASSERT_EQ(4u, buttons.size());
  EXPECT_EQ(earlier, buttons[0]);
  EXPECT_EQ(1, buttons[1]->GetId());
  EXPECT_EQ(3, buttons[3]->GetId());

  // Emptied so that the last entry is sure to come from this draw and not from loading.
  world.log.clear();
  ButtonsDraw();
  ASSERT_FALSE(world.log.empty());
  EXPECT_EQ("image n 30,10 FFFFFFFF", world.log.back());  // drawn last, so on top

  // The press only captures the button; the click is reported in the log of the frame that
  // releases it. The button loaded last wins, which agrees with its being drawn on top.
  Frame(50, 20, true);
  EXPECT_EQ(buttons[3], ButtonCaptureGet());
  Log log = Frame(50, 20, false);
  EXPECT_EQ("event click 3", log.back());
}

TEST_F(LayoutLoadTest, RecordFieldsReachTheButton) {
  LayoutRawRecord raw = ImageRecord(5, 40, 50, "n", "h", "p");
  // Bits 0 and 1 together: wrap and left-align.
  raw.flags = 3;
  raw.boxWidth = 120;
  raw.textColour = 0xFF00FF00;
  raw.text = Str("Play");
  raw.fontName = Str("arial");
  raw.fontSize = 20;
  raw.behaviour = Str("unregistered");
  raw.param1 = Str("300");
  raw.param2 = Str("200");
  ASSERT_TRUE(Load({raw}, "Mixed.but"));
  CButton* button = ButtonFind(5);
  ASSERT_NE(nullptr, button);
  // The tag is the full path in upper case. "/Mixed.but" has ten characters, hence the 10 added to
  // the folder's length.
  EXPECT_EQ(folder.size() + 10, std::string(button->GetLayoutTag()).size());
  EXPECT_NE(std::string::npos, std::string(button->GetLayoutTag()).find("/MIXED.BUT"));
  EXPECT_STREQ("Play", button->GetText());
  EXPECT_NE(nullptr, button->GetFont());
  EXPECT_EQ(28, button->GetTextWidth());
  EXPECT_EQ(0xFF00FF00u, button->GetColour());
  EXPECT_TRUE(button->wrapFlag);
  EXPECT_TRUE(button->leftAlignFlag);
  EXPECT_EQ(120, button->boxWidth);
  EXPECT_STREQ("300", button->GetParam1());  // kept although the behaviour is unknown
  EXPECT_STREQ("200", button->GetParam2());
  EXPECT_EQ(nullptr, button->GetBehaviour());
  for (int state = 0; state < 3; ++state) EXPECT_NE(nullptr, button->GetImage(state));
}

// The font depends on the text: although a valid font name and size are stored, the button gets no
// font when it has no text to draw.
TEST_F(LayoutLoadTest, TextOfLengthOneGivesNoTextAndNoFont) {
  LayoutRawRecord raw = ImageRecord(1, 0, 0, "n");
  raw.text = Raw(std::string(1, '\0'));
  raw.fontName = Str("arial");
  raw.fontSize = 20;
  ASSERT_TRUE(Load({raw}));
  CButton* button = ButtonFind(1);
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(nullptr, button->GetText());
  EXPECT_EQ(nullptr, button->GetFont());
}

// LayoutLoad returns true for each of these files. Damage ends the reading but does not undo the
// buttons already made, so the result alone does not tell that a file was whole.
TEST_F(LayoutLoadTest, DamagedFilesKeepTheRecordsBeforeTheFault) {
  std::vector<uint8_t> good = LayoutBytes({ImageRecord(1, 0, 0, "n")});
  std::vector<uint8_t> second = LayoutBytes({ImageRecord(2, 0, 0, "n")});
  struct Case {
    const char* name;
    std::vector<uint8_t> tail;
    int buttons;
  };
  std::vector<uint8_t> negative = second;
  // Six words of four bytes come before this length, so it lies in bytes 24 to 27.
  negative[24] = 0xFF;  // the normal image's length of record 2 becomes -1
  negative[25] = negative[26] = negative[27] = 0xFF;
  // 2000 letters exceed the font name limit, but the lengths are sound. Only this record is
  // dropped and the one after it still loads, which gives 1 + 1 = 2 buttons.
  std::vector<uint8_t> rejectedFont = LayoutBytes({[] {
    LayoutRawRecord raw = ImageRecord(3, 0, 0, "n");
    raw.fontName = Str(std::string(2000, 'f'));
    return raw;
  }()});
  const Case cases[] = {
      {"cut inside the second record", std::vector<uint8_t>(second.begin(), second.end() - 3), 1},
      {"three stray bytes", {1, 2, 3}, 1},
      {"negative length", negative, 1},
      {"font name too long, then a good record", [&] {
         std::vector<uint8_t> tail = rejectedFont;
         tail.insert(tail.end(), second.begin(), second.end());
         return tail;
       }(), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    WriteBytes(folder + "/damaged.but", bytes);
    EXPECT_TRUE(LayoutLoad((folder + "/damaged.but").c_str()));
    EXPECT_EQ(c.buttons, ButtonsCount());
    EXPECT_EQ(nullptr, ButtonFind(3));
    // Without this the buttons of one row would be counted in the next.
    ButtonsDestroyAll();
  }
}

TEST_F(LayoutLoadTest, UnloadMatchesTheTagIgnoringCase) {
  std::string lower = folder + "/options.but";
  WriteBytes(lower, LayoutBytes({ImageRecord(1, 0, 0, "n"), ImageRecord(2, 0, 0, "n")}));
  ASSERT_TRUE(LayoutLoad(lower.c_str()));
  ASSERT_TRUE(LayoutLoad(lower.c_str()));  // a second set with the same tag
  // Made by hand and so without a layout's tag; it must outlive the unloading.
  CButton* other = new CButton(nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr, 0);
  ButtonsPushLayer();  // the tag is matched whatever the depth
  // Two loads of two records and the button made by hand: 2 * 2 + 1 = 5.
  EXPECT_EQ(5, ButtonsCount());

  LayoutUnload((folder + "/never.but").c_str());
  EXPECT_EQ(5, ButtonsCount());
  std::string upper = folder + "/OPTIONS.BUT";
  // One call removes the buttons of both loads, because it goes by the tag and not by the single
  // load.
  LayoutUnload(upper.c_str());
  EXPECT_EQ(1, ButtonsCount());
  EXPECT_EQ(other, ButtonsFirst());
}

TEST_F(LayoutLoadTest, MissingTooltipIsAppendedOnceAndFoundOnTheNextLoad) {
  LayoutRawRecord raw = ImageRecord(1, 0, 0, "n");
  raw.text = Str("Play");
  raw.tooltip = Str("Play");
  raw.fontName = Str("arial");
  raw.fontSize = 20;
  LayoutRawRecord untitled = ImageRecord(2, 0, 0, "n");
  untitled.tooltip = Str("Quit");  // no font name: the extra line says so
  ASSERT_TRUE(Load({raw, untitled}));
  const std::string table = folder + "/translation.txt";
  // An entry is four lines: the key, the original text, the replacement after an arrow, and the
  // font size with the font name. A new entry has its own text as replacement, so the tooltip
  // reads the same until somebody edits the table.
  const std::string expected = "P0196y\nPlay\n->Play\n20,arial\nQ01a3t\nQuit\n->Quit\n0,\n";
  EXPECT_EQ(expected, ReadText(table));
  EXPECT_STREQ("Play", ButtonFind(1)->GetTooltip());

  ButtonsDestroyAll();
  ASSERT_TRUE(Load({raw, untitled}));
  EXPECT_EQ(expected, ReadText(table));  // found, not appended again

  // A translator's replacement becomes the tooltip; the caption stays as stored.
  WriteText(table, "P0196y\nPlay\n->Spielen\n20,arial\n");
  // The old buttons must go first, or ButtonFind could return the one that still has the old
  // tooltip.
  ButtonsDestroyAll();
  ASSERT_TRUE(Load({raw}));
  EXPECT_STREQ("Spielen", ButtonFind(1)->GetTooltip());
  EXPECT_STREQ("Play", ButtonFind(1)->GetText());
}

}  // namespace
