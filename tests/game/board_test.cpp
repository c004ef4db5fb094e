// Board model: the random generator, the seed tables, reset, clear and level files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>  // getpid: a folder of this process only

#include "game/images.h"
#include "game/level_file.h"
#include "game_fixture.h"

namespace {
// A scratch game folder with a resources/ sub-folder, removed afterwards.
class LevelFolder : public ::testing::Test {
 protected:
  // Prepares the folder before anything loads: the data folder has to point here before LoadLevel
  // looks for a file, and the seed tables have to be filled because LoadLevel seeds the generator
  // from them.
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("tumbrix_level_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "resources");
    GameSetDataFolder(folder_.string().c_str());
    GameTestReset(4);  // normal untimed target-score games
    SeedTablesFill();
  }
  // Resets the data folder setting before deleting, so later tests are not left pointing at a
  // removed folder.
  void TearDown() override {
    GameSetDataFolder("");
    std::filesystem::remove_all(folder_);
  }
  // The name is relative to the scratch folder, and the sub-folder must exist already. The stream
  // closes on return, so the bytes are on disk before a LoadLevel that follows.
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // n records whose kind word is f(record index), everything else 0, as little-endian bytes.
  template <typename KindOf>
  std::vector<uint8_t> Records(int n, KindOf kindOf) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n) * kLevelRecordBytes, 0);
    // Only the low byte of the little-endian kind word is written, so kindOf can express 0 to 255
    // and no negative kind.
    for (int r = 0; r < n; ++r) bytes[static_cast<size_t>(r) * kLevelRecordBytes] =
        static_cast<uint8_t>(kindOf(r));
    return bytes;
  }
  std::filesystem::path folder_;
};
}  // namespace

// These are the values the Microsoft C runtime's rand gives after srand(1).
TEST(GameRandom, SeedOneGivesTheRuntimeSequence) {
  GameSrand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(GameRand(), value);
}

// The draws go across the four tables before moving on to the next level: draws one to four fill
// level 0, and the fifth, 19169, lands in table 0 at level 1.
TEST(GameRandom, SeedTablesTakeFourDrawsPerLevel) {
  SeedTablesFill();
  EXPECT_EQ(SeedTableEntry(0, 0), 41u);
  EXPECT_EQ(SeedTableEntry(1, 0), 18467u);
  EXPECT_EQ(SeedTableEntry(2, 0), 6334u);
  EXPECT_EQ(SeedTableEntry(3, 0), 26500u);
  EXPECT_EQ(SeedTableEntry(0, 1), 19169u);
}

TEST(Board, ResetSetsTheGeometryOfEachSize) {
  struct Case { bool small; int columns, rows, tile, right, bottom, threshold; };
  // Both sizes cover the same 576 x 432 pixels: 12 * 48 = 16 * 36 and 9 * 48 = 12 * 36. From the
  // corner (112, 45) that gives right 688 and bottom 477.
  const Case cases[] = {{false, 12, 9, 48, 688, 477, 30}, {true, 16, 12, 36, 688, 477, 24}};
  for (const Case& c : cases) {
    // Leftovers of an earlier game, set so that the zero checks below prove the reset clears them.
    BoardGet().rowOffsets[3] = 17;
    BoardGet().dying = 1;
    ResetBoard(c.small);
    const CBoard& b = BoardGet();
    EXPECT_EQ(b.columns, c.columns);
    EXPECT_EQ(b.rows, c.rows);
    EXPECT_EQ(b.tileSize, c.tile);
    EXPECT_EQ(b.left, 112);
    EXPECT_EQ(b.top, 45);
    EXPECT_EQ(b.right, c.right);
    EXPECT_EQ(b.bottom, c.bottom);
    EXPECT_EQ(b.moveThreshold, c.threshold);
    EXPECT_EQ(b.rowOffsets[3], 0);
    EXPECT_EQ(b.dying, 0u);
    EXPECT_EQ(BoardCellAt(c.columns - 1, c.rows - 1).kind, Empty);
    EXPECT_STREQ(GameImageName(BoardCellAt(0, 0).image), c.small ? "semptytile.bmp" : "emptytile.bmp");
  }
}

TEST(Board, CellStoreIsColumnMajor) {
  // The column stride is 16 on the 12 x 9 board too: 2 * 16 + 5 = 37.
  EXPECT_EQ(&BoardCellAt(2, 5), &BoardGet().cells[37]);
}

TEST(Board, ClearReportsWhetherOnlyStaticBlocksWereLeft) {
  struct Case { std::vector<std::string> rows; bool allClear; };
  const Case cases[] = {
      {{}, true},                   // empty board
      {{"S..S", "..S."}, true},     // static blocks and empty cells only
      {{"S..S", "..a."}, false},    // one ordinary tile left
      {{"W"}, false},               // a wildcard is not a static block
  };
  for (const Case& c : cases) {
    GameTestReset();
    SetBoard(c.rows);
    // The result describes the board as it was before clearing; the cells are emptied in every
    // case, static blocks included.
    EXPECT_EQ(ClearBoard(), c.allClear);
    for (const std::string& row : BoardText()) EXPECT_EQ(row, std::string(12, '.'));
  }
}

TEST(GameImages, TablesFollowTheNamingRules) {
  const GameImageTables& t = GameImages();
  struct Case { uint32_t id; const char* name; };
  // The first index picks the normal (0) or small (1) picture set, and small names start with "s".
  // Dying pictures run against the counter: 12 gives dying1, 2 gives 11 and 1 gives 12, with 0
  // sharing picture 12.
  const Case cases[] = {
      {t.tiles[0][Happy], "happytile.bmp"},   {t.tiles[1][GravityUp], "sup.bmp"},
      {t.tiles3d[0][Happy][3], "3happytile.bmp"}, {t.tiles3d[1][Wildcard][9], "s9wildcard.bmp"},
      {t.dying[0][12], "dying1.bmp"},         {t.dying[0][1], "dying12.bmp"},
      {t.dying[1][2], "sdying11.bmp"},        {t.dying[0][0], "dying12.bmp"},
      {t.marks[0][1], "tick.bmp"},            {t.marks[1][0], "scross.bmp"},
      {t.popups[8], "900.bmp"},               {t.popups[11], "cascade.bmp"},
      {t.gravityIndicator[3], "rightarrow.bmp"},
  };
  for (const Case& c : cases) EXPECT_STREQ(GameImageName(c.id), c.name);
  EXPECT_EQ(t.tiles3d[0][0][10], 0u);  // slots 10..15 are unused
}

TEST_F(LevelFolder, FileNameUsesTheShownLevelAndTheBoardDigit) {
  // Levels count from 0 in the code and from 1 in file names, padded to two digits.
  EXPECT_EQ(LevelFileName(0, false), "resources/01_0.dat");
  EXPECT_EQ(LevelFileName(35, true), "resources/36_1.dat");
}

TEST_F(LevelFolder, RecordsAreLittleEndianWhateverTheHost) {
  std::vector<uint8_t> bytes(kLevelRecordBytes, 0);
  // Five consecutive words: kind, dyingCounter, image, x and y. The last, FE FF FF FF, must come
  // back as the signed value -2.
  const uint8_t words[] = {0x0B, 0, 0, 0,  0x01, 0, 0, 0,  0xEF, 0xBE, 0xAD, 0xDE,
                           0x34, 0x12, 0, 0,  0xFE, 0xFF, 0xFF, 0xFF};
  std::memcpy(bytes.data(), words, sizeof words);
  const uint8_t wobble[] = {0x00, 0x00, 0xC0, 0x3F};  // 1.5f
  std::memcpy(bytes.data() + 32, wobble, 4);
  BoardCell cell{};
  LevelRecordDecode(bytes.data(), cell);
  EXPECT_EQ(cell.kind, Wildcard);
  EXPECT_EQ(cell.dyingCounter, 1);
  EXPECT_EQ(cell.image, 0xDEADBEEFu);
  EXPECT_EQ(cell.x, 0x1234);
  EXPECT_EQ(cell.y, -2);
  EXPECT_EQ(cell.wobbleX, 1.5f);
  std::vector<uint8_t> again(kLevelRecordBytes);
  LevelRecordEncode(cell, again.data());
  // Compares the whole record, so the bytes not set above must be encoded as zeros again.
  EXPECT_EQ(again, bytes);
}

TEST_F(LevelFolder, WriterAndReaderRoundTrip) {
  BoardCell cells[kBoardCells] = {};
  // Runs through all kinds 0 to 13. Images stay 0, so the comparison below also shows that the
  // reader leaves them alone; LoadLevel is what sets them.
  for (int i = 0; i < kBoardCells; ++i) cells[i].kind = i % 14;
  std::string path = (folder_ / "resources/07_1.dat").string();
  ASSERT_TRUE(LevelFileWrite(path.c_str(), cells));
  EXPECT_EQ(std::filesystem::file_size(path), kLevelFileBytes);
  BoardCell back[kBoardCells] = {};
  EXPECT_EQ(LevelFileRead(path.c_str(), back), 256);
  EXPECT_EQ(std::memcmp(back, cells, sizeof cells), 0);
}

TEST_F(LevelFolder, LoadPlacesRecordsInStoreOrderAndSetsImages) {
  // Record 37 is column 2, row 5; columns 12..15 and rows 9..15 load but are not in play.
  WriteBytes("resources/01_0.dat", Records(256, [](int r) {
    // Record r belongs to column r / 16, row r % 16. The wildcards mark the cells outside the 12 x
    // 9 board.
    if (r == 37) return Happy;
    return (r / 16 >= 12 || r % 16 >= 9) ? Wildcard : Annoyed;
  }));
  LoadLevel(0);
  // Zero means the file was used and no random fill is pending.
  EXPECT_EQ(BoardGet().fillCount, 0);
  EXPECT_EQ(BoardCellAt(2, 5).kind, Happy);
  EXPECT_STREQ(GameImageName(BoardCellAt(2, 5).image), "happytile.bmp");
  EXPECT_EQ(BoardCellAt(12, 0).kind, Wildcard);
  EXPECT_EQ(BoardCellAt(0, 9).kind, Wildcard);
  EXPECT_EQ(BoardCellAt(11, 8).kind, Annoyed);
  // The generator is seeded for the level even when its board comes from a file.
  EXPECT_EQ(GameRandState(), SeedTableEntry(0, 0));
}

TEST_F(LevelFolder, ShortOverLongAndDamagedFiles) {
  struct Case { int records; int extraBytes; int32_t badKind; int fill; int32_t kindAt0_1; };
  const Case cases[] = {
      {1, 0, Happy, 0, Empty},        // one record: the rest stay as cleared
      {2, 20, Happy, 0, Happy},       // a partial record after two is ignored
      {300, 0, Happy, 0, Happy},      // only 256 records are read
      {0, 0, Happy, 0, Empty},        // an empty file still opens: an empty board
      {2, 0, 99, 0, Empty},           // a kind outside 0..13 becomes an empty cell
  };
  for (const Case& c : cases) {
    GameTestReset(4);
    std::vector<uint8_t> bytes = Records(c.records, [&](int) { return c.badKind; });
    bytes.resize(bytes.size() + static_cast<size_t>(c.extraBytes), 0xFF);
    WriteBytes("resources/01_0.dat", bytes);
    LoadLevel(0);
    EXPECT_EQ(BoardGet().fillCount, c.fill) << c.records;
    // Cell (0, 1) is record 1, so it shows whether a second record was read and accepted.
    EXPECT_EQ(BoardCellAt(0, 1).kind, c.kindAt0_1) << c.records;
    // Cell (5, 5) is record 85, which only the 300-record file reaches.
    EXPECT_EQ(BoardCellAt(5, 5).kind, c.records >= 256 ? c.badKind : Empty) << c.records;
  }
}

TEST_F(LevelFolder, MissingFileFillsTheSameRandomBoardEveryTime) {
  std::vector<std::string> boards[2];
  for (auto& board : boards) {
    LoadLevel(3);
    // LoadLevel places no tiles itself: it leaves 12 * 9 = 108 to fill, which the loop below does.
    // The boards match because each load seeds the generator afresh for level 3.
    EXPECT_EQ(BoardGet().fillCount, 108);
    while (BoardGet().fillCount > 0) PlaceRandomTile(), --BoardGet().fillCount;
    board = BoardText();
  }
  EXPECT_EQ(boards[0], boards[1]);
}

TEST_F(LevelFolder, FurthestLevelResumesUntilTheGroupIsCompleted) {
  struct Case { int32_t furthest; int32_t completed; int32_t asked; int32_t played; int32_t saved; };
  const Case cases[] = {
      {5, 0, 2, 5, 5},   // resumes at the saved level
      {1, 0, 4, 4, 4},   // a further level asked for is saved
      {5, 1, 2, 2, 5},   // completed group: played as asked, nothing saved
      {2147483647, 0, 3, 3, 3},  // a damaged saved level is not resumed
  };
  for (const Case& c : cases) {
    // Each case sets both fields, since LoadLevel may have overwritten the saved level in the case
    // before.
    ProgressRecord().furthestLevel[0] = c.furthest;
    ProgressRecord().groupCompleted[0][0] = c.completed;
    LoadLevel(c.asked);
    EXPECT_EQ(GameGet().level, c.played);
    EXPECT_EQ(ProgressRecord().furthestLevel[0], c.saved);
  }
}
