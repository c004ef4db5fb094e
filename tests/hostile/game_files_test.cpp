// Damaged game files: level files, the game state record, the high-score file and the level
// names, each read the way the game reads them and then played on. The sanitizer build checks
// every access; the checks here hold what the rules rely on afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/board_draw.h"
#include "game/level_file.h"
#include "tests/game/game_fixture.h"
#include "tests/hostile/mutate.h"
#include "tests/support/test_folder.h"

namespace {

class HostileGameFiles : public GameFolderTest {
 protected:
  HostileGameFiles() : GameFolderTest("tumbrix_hostile") {}
  void TearDown() override {
    ScreenDestroyAll();  // while the screens' data folder is still there
    GameFolderTest::TearDown();
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

// Every cell in play holds a kind the tables know and a dying counter in range.
::testing::AssertionResult CellsInRange() {
  const CBoard& board = BoardGet();
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      const BoardCell& cell = BoardCellAt(i, j);
      if (cell.kind < 0 || cell.kind >= kTileKindCount || cell.dyingCounter < 0 ||
          cell.dyingCounter > 12) {
        return ::testing::AssertionFailure() << "cell " << i << "," << j << " kind " << cell.kind
                                             << " dying " << cell.dyingCounter;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A level file that reads back: a quiet board with a few special tiles.
std::vector<uint8_t> GoodLevelFile() {
  GameTestReset(kGameTypeTarget);
  SetBoard(QuietBoard());
  BoardCellAt(3, 3).kind = Wildcard;
  BoardCellAt(5, 2).kind = GravityLeft;
  BoardCellAt(7, 7).kind = StaticBlock;
  std::vector<uint8_t> bytes(kLevelFileBytes);
  for (int i = 0; i < kBoardCells; ++i) {
    LevelRecordEncode(BoardGet().cells[i], bytes.data() + i * kLevelRecordBytes);
  }
  return bytes;
}

// Damaged level files for both board sizes, each loaded as a target level and played for a
// while and drawn: cut records, wild kinds, counters, offsets and wobble words (NaN among them)
// must neither reach outside a table nor overflow the drawing.
TEST_F(HostileGameFiles, DamagedLevelFilesLoadAndPlay) {
  const std::vector<uint8_t> good = GoodLevelFile();
  Mutator mutator(2026);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> file = mutator.Damage(good);
    if (round % 5 == 0) {
      // Whole records of one field set to a boundary value: a word at the same place in each.
      size_t field = mutator.Below(11) * 4;
      uint32_t word = mutator.Next() % 2 ? 0x7FC00000u /* NaN */ : 0xFFFFFFFFu;
      for (size_t r = 0; r + field + 4 <= file.size(); r += kLevelRecordBytes) {
        for (int b = 0; b < 4; ++b) file[r + field + b] = static_cast<uint8_t>(word >> (8 * b));
      }
    }
    const uint32_t type = kGameTypeTarget | (round % 2 ? kGameTypeSmall : 0);
    GameTestReset(type);
    Put(LevelFileName(0, (type & kGameTypeSmall) != 0), file);
    LoadLevel(0);
    ASSERT_TRUE(CellsInRange());
    ProgressRecord().bonus3d = round % 3 == 0 ? 1 : 0;  // the 3D tiles tilt by the wobble words
    BoardDrawSetSink([](int, int, BitmapEntry*, const GfxRect&, uint32_t) {});
    for (int frame = 0; frame < 120; ++frame) {
      GameStepFrame(16);
      DrawBoard(16);
    }
    BoardDrawSetSink(nullptr);
    ASSERT_TRUE(CellsInRange());
    GroupCandidate candidates[kBoardCells * 4];
    PossibleGroupAnalysis(candidates);
  }
}

// The animation words of a level file's records (fall offset, wobble, last drawn place, falling
// flag) are state of a running board, not of a level: a damaged file must not leave a tile
// falling for billions of frames, nor reach the drawing with values whose arithmetic overflows
// (NaN or infinite wobble, offsets and places near the ends of the int range).
TEST_F(HostileGameFiles, AnimationWordsOfALevelFileStartAtRest) {
  GameTestReset(kGameTypeTarget);
  std::vector<std::string> rows = QuietBoard();
  rows[8][0] = '.';  // a gap under the tile of column 0, row 7
  SetBoard(rows);
  struct Row {
    const char* what;
    int32_t fallOffset;
    float wobble;
    int32_t place;
  };
  const Row table[] = {
      {"fall offset at the bottom of the range", INT32_MIN, 0.0f, 0},
      {"fall offset at the top of the range", INT32_MAX, 0.0f, 0},
      {"not-a-number wobble", 0, std::nanf(""), 0},
      {"infinite wobble", 0, HUGE_VALF, 0},
      {"last drawn place at the end of the range", 0, 0.0f, INT32_MIN},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    GameTestReset(kGameTypeTarget);
    SetBoard(rows);
    std::vector<uint8_t> bytes(kLevelFileBytes);
    for (int i = 0; i < kBoardCells; ++i) {
      BoardCell cell = BoardGet().cells[i];
      cell.fallOffset = row.fallOffset;
      cell.wobbleX = cell.wobbleY = row.wobble;
      cell.x = cell.y = row.place;
      cell.falling = 1;
      LevelRecordEncode(cell, bytes.data() + i * kLevelRecordBytes);
    }
    Put(LevelFileName(0, false), bytes);
    ProgressRecord().bonus3d = 1;  // the tilt frames read the wobble
    LoadLevel(0);
    BoardDrawSetSink([](int, int, BitmapEntry*, const GfxRect&, uint32_t) {});
    for (int frame = 0; frame < 200; ++frame) {
      GameStepFrame(16);
      DrawBoard(16);
    }
    BoardDrawSetSink(nullptr);
    EXPECT_EQ(BoardCellAt(0, 8).kind, KindOfChar(rows[7][0]));  // the tile has landed
    EXPECT_TRUE(RulesAtRest());
  }
}

// Damaged progress files of any length, then what the game does with them at start-up and when a
// target game begins: the settings load, high scores, names of every level and the level loads
// that use the saved furthest level.
TEST_F(HostileGameFiles, DamagedProgressFilesStartAndResumeGames) {
  GameStateRecord record{};
  record.furthestLevel[0] = 5;
  record.groupCompleted[0][0] = 1;
  record.nextHint = 3;
  uint8_t recordBytes[388];
  ProgressRecordEncode(record, recordBytes);
  const std::vector<uint8_t> goodRecord(recordBytes, recordBytes + sizeof recordBytes);
  const std::vector<uint8_t> goodScores(584, 7);
  std::string names = "# level names\n";
  for (int i = 0; i < 72; ++i) names += "Level " + std::to_string(i + 1) + "\n";
  const std::vector<uint8_t> goodNames = Bytes(names);
  Mutator mutator(97);
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    Put("resources/gamestate.dat", mutator.Damage(goodRecord));
    Put("resources/hiscoreuser.dat", mutator.Damage(goodScores));
    std::vector<uint8_t> nameFile = mutator.Damage(goodNames);
    if (round % 4 == 0) nameFile.insert(nameFile.begin() + mutator.Below(nameFile.size() + 1), 3000, 'n');
    Put("resources/levelnames.txt", nameFile);

    ProgressLoadSettings(false);
    ProgressReadHighScores();
    ProgressReadLevelNames();
    for (int i = -1; i <= kLevelNameCount; ++i) {
      const char* name = ProgressLevelName(i);
      if (name != nullptr) {
        ASSERT_LT(std::strlen(name), static_cast<size_t>(kLevelNameBytes));
      }
    }
    // A target game of each board size resumes where the record says, or starts over.
    for (uint32_t type : {kGameTypeTarget, kGameTypeTarget | kGameTypeSmall | kGameTypeTimed}) {
      GameGet() = GameState{};
      GameGet().type = type;
      ResetBoard(GameIsSmall());
      LoadLevel(static_cast<int32_t>(mutator.Below(36)));
      ASSERT_GE(GameGet().level, 0);
      ASSERT_LT(GameGet().level, 36);
      ASSERT_TRUE(CellsInRange());
      for (int frame = 0; frame < 20; ++frame) GameStepFrame(16);
    }
    RecountAwards();
    ASSERT_TRUE(ProgressSave(true, true, true, false));
  }
  ProgressFreeLevelNames();
}

}  // namespace
