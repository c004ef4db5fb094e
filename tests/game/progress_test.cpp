// Saved progress: the game state record, the high-score file, level names, atomic saves.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/board.h"
#include "game/progress.h"
#include "tests/support/test_folder.h"

namespace {
// The tests read and write under folder_, which comes from the base class, and reach the progress
// code only through its global functions, so each test loads what it checks first.
class Progress : public GameFolderTest {
 protected:
  Progress() : GameFolderTest("tumbrix_progress") {}
  // Replaces the file's whole content. The temporary stream closes at the end of the statement, so
  // the bytes are on disk before the next load. It creates no directories: the one in name must
  // exist.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // A file that can't be opened reads as an empty string, so callers check the size before they
  // take parts of it.
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Builds file content low byte first whatever the host's order: 0x01020304 becomes 04 03 02 01.
  static std::string Words(std::initializer_list<uint32_t> words) {
    std::string out;
    for (uint32_t w : words)
      for (int b = 0; b < 4; ++b) out += static_cast<char>((w >> (8 * b)) & 0xFF);
    return out;
  }
};
}  // namespace

// A first run beside a saved game keeps the game and takes the first run's display settings;
// without one it gets the defaults. Either way it writes the high scores.
TEST_F(Progress, FirstRunKeepsASavedGameAndTakesTheFirstRunSettings) {
  // 388 bytes are 97 words, and each one reads as 0x07070707. A display setting that is 0 or 1
  // afterwards therefore can't have come from the file.
  Write("resources/gamestate.dat", std::string(388, '\x07'));
  Write("resources/hiscoreuser.dat", Words({123}));
  ProgressLoadSettings(true);
  const GameStateRecord& r = ProgressRecord();
  EXPECT_EQ(r.customCursor, 1);
  EXPECT_EQ(r.music, 1);
  EXPECT_EQ(r.renderer, 1);
  EXPECT_EQ(r.reserved, 1);
  EXPECT_EQ(r.windowed, 0);
  EXPECT_EQ(r.bonusSmall, 0x07070707);
  EXPECT_EQ(r.groupCompleted[0][0], 0x07070707);
  EXPECT_EQ(r.allClear[1][35], 0x07070707);
  EXPECT_TRUE(ProgressIsFirstRun());
  ProgressReadHighScores();
  EXPECT_EQ(ProgressHighScores().level[0][0], 123);
  // The scores were only read here, yet they count as changed: that is what makes the next save
  // write them on a first run.
  EXPECT_TRUE(ProgressHighScoresChanged());

  // The record is global and still holds the 0x07070707 words; the second load has to clear them,
  // not just skip the absent file.
  std::filesystem::remove(folder_ / "resources/gamestate.dat");
  ProgressLoadSettings(true);
  EXPECT_EQ(ProgressRecord().groupCompleted[0][0], 0);
  EXPECT_EQ(ProgressRecord().bonusSmall, 0);
  EXPECT_EQ(ProgressRecord().renderer, 1);
}

TEST_F(Progress, LaterRunReadsMissingShortAndLongFiles) {
  struct Case {
    bool present; std::string bytes; int32_t group0; int32_t renderer; int32_t bonusSmall; bool onOff;
  };
  // Word 0 is groupCompleted[0][0], the word at byte 360 is renderer and the one at 384, the last,
  // is bonusSmall: 360 + 4 + 20 + 4 = 388.
  std::string full = std::string(360, '\0') + Words({1}) + std::string(20, '\0') + Words({1});
  full.replace(0, 4, Words({1}));
  const Case cases[] = {
      // Missing or empty: the first run's settings (renderer, music, pointer on), nothing unlocked.
      {false, "", 0, 1, 0, true},
      {true, "", 0, 1, 0, true},
      {true, Words({1, 0}) + "\x01\x02", 1, 0, 0, false}, // short, with a partial word
      {true, full, 1, 1, 1, false},
      {true, full + "extra bytes", 1, 1, 1, false},      // only 388 bytes are read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.present << " " << c.bytes.size() << " bytes");
    // Clears the file of the case before, so that the absent case is really absent; removing a
    // file that isn't there is no error.
    std::filesystem::remove(folder_ / "resources/gamestate.dat");
    if (c.present) Write("resources/gamestate.dat", c.bytes);
    ProgressLoadSettings(false);
    EXPECT_FALSE(ProgressIsFirstRun());
    EXPECT_EQ(ProgressRecord().groupCompleted[0][0], c.group0);
    EXPECT_EQ(ProgressRecord().renderer, c.renderer);
    EXPECT_EQ(ProgressRecord().bonusSmall, c.bonusSmall);
    EXPECT_EQ(ProgressMusicOn(), c.onOff);
    EXPECT_EQ(ProgressCustomCursorOn(), c.onOff);
    EXPECT_FALSE(ProgressWindowed());
  }
  // The partial word holds its bytes little-endian, the missing byte read as 0.
  Write("resources/gamestate.dat", Words({0, 0, 0}) + "\x01\x02\x03");
  ProgressLoadSettings(false);
  // Three whole words come first, so the partial one is word 3, the start of the second row of
  // groupCompleted.
  EXPECT_EQ(ProgressRecord().groupCompleted[1][0], 0x030201);
}

TEST_F(Progress, DamagedFurthestLevelsReadAsLevelZero) {
  struct Case { int32_t saved; int32_t read; };
  // Valid levels are 0 to 35. Anything outside becomes 0 and is not clamped to the nearest end: 36
  // reads as 0, not 35.
  const Case cases[] = {{0, 0}, {35, 35}, {36, 0}, {-3, 0}, {99, 0}, {INT32_MIN, 0}};
  for (const Case& c : cases) {
    // furthestLevel starts at byte 336, after 84 words. The file ends behind its four words, at
    // 352, which the load accepts as a short file.
    std::string bytes(336, '\0');
    for (int combination = 0; combination < 4; ++combination)
      bytes += Words({static_cast<uint32_t>(c.saved)});
    Write("resources/gamestate.dat", bytes);
    ProgressLoadSettings(false);
    for (int combination = 0; combination < 4; ++combination)
      EXPECT_EQ(ProgressRecord().furthestLevel[combination], c.read) << c.saved;
  }
}

TEST_F(Progress, HighScoreFileOfAnyLength) {
  struct Case { size_t words; int32_t word24; int32_t word25; int32_t timed; };
  // Word w of the file holds the value w, so a value tells its position: level[0][24] is the 25th
  // word and timed the 146th and last. With 25 words the rest reads as 0; with 200 the surplus is
  // ignored.
  const Case cases[] = {{0, 0, 0, 0}, {25, 25, 0, 0}, {146, 25, 26, 146}, {200, 25, 26, 146}};
  for (const Case& c : cases) {
    std::string bytes;
    for (size_t w = 1; w <= c.words; ++w) bytes += Words({static_cast<uint32_t>(w)});
    Write("resources/hiscoreuser.dat", bytes);
    ProgressLoadSettings(false);
    ProgressReadHighScores();
    EXPECT_EQ(ProgressHighScores().level[0][24], c.word24) << c.words;
    EXPECT_EQ(ProgressHighScores().level[0][25], c.word25) << c.words;
    EXPECT_EQ(ProgressHighScores().timed, c.timed) << c.words;
  }
}

TEST_F(Progress, LevelNamesSkipCommentsAndStayInTheirBytes) {
  std::string longLine(600, 'x');
  Write("resources/levelnames.txt",
        "# names of the levels\nWarm Up\r\n\nSecond\n" + longLine + "\n");
  ProgressReadLevelNames();
  EXPECT_STREQ(ProgressLevelName(0), "\"Warm Up\"");
  // The blank line still takes a level number, while the comment line takes none; without that,
  // Second would move up to level 1.
  EXPECT_STREQ(ProgressLevelName(1), "\"\"");
  EXPECT_STREQ(ProgressLevelName(2), "\"Second\"");
  std::string cut = ProgressLevelName(3);
  // 253 of the 600 characters are kept: 253 + 2 quotes + 1 terminator = 256.
  EXPECT_EQ(cut.size(), 255u);  // cut to fit 256 bytes with both quotes and the terminator
  EXPECT_EQ(cut.front(), '"');
  EXPECT_EQ(cut.back(), '"');
  // The newline that ends the last line starts no further name, so level 4 has none and gives
  // null, unlike the blank line's pair of quotes.
  EXPECT_EQ(ProgressLevelName(4), nullptr);
  EXPECT_EQ(ProgressLevelName(72), nullptr);
}

TEST_F(Progress, AtMostSeventyTwoNames) {
  std::string text;
  // Eight lines more than the limit: L71 is the last one kept, and L72 to L79 are dropped.
  for (int i = 0; i < 80; ++i) text += "L" + std::to_string(i) + "\n";
  Write("resources/levelnames.txt", text);
  ProgressReadLevelNames();
  EXPECT_STREQ(ProgressLevelName(71), "\"L71\"");
  EXPECT_EQ(ProgressLevelName(72), nullptr);
}

TEST_F(Progress, SaveWritesLittleEndianWordsAndHighScoresOnlyWhenChanged) {
  ProgressLoadSettings(false);
  ProgressReadHighScores();
  // Four different bytes, so a wrong byte order would show in the file.
  ProgressRecord().groupCompleted[0][1] = 0x01020304;
  ProgressRecord().nextHint = 21;
  // Writing through the reference doesn't mark the scores as changed. The first save therefore
  // leaves the score file out, and only the explicit mark below gets it written.
  ProgressHighScores().timed = 23000;
  ASSERT_TRUE(ProgressSave(true, false, true, true));
  std::string record = Read("resources/gamestate.dat");
  ASSERT_EQ(record.size(), 388u);
  EXPECT_EQ(record.substr(4, 4), Words({0x01020304}));
  EXPECT_EQ(record.substr(352, 24), Words({1, 0, 1, 1, 1, 21}));  // reserved: 1 from the defaults
  EXPECT_FALSE(std::filesystem::exists(folder_ / "resources/hiscoreuser.dat"));
  ProgressMarkHighScoresChanged();
  ASSERT_TRUE(ProgressSave(true, false, true, true));
  std::string scores = Read("resources/hiscoreuser.dat");
  ASSERT_EQ(scores.size(), 584u);
  // 584 bytes are 146 words; timed is the last, at byte 145 * 4 = 580.
  EXPECT_EQ(scores.substr(145 * 4), Words({23000}));
  // Nothing but the two files is left behind: the temporary files were renamed into place.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "resources")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
  // The record reads back as saved.
  ProgressLoadSettings(false);
  EXPECT_EQ(ProgressRecord().groupCompleted[0][1], 0x01020304);
  EXPECT_TRUE(ProgressWindowed());
  EXPECT_TRUE(ProgressRendererIsD3d());
}
