// Property test: many seeded relaxed, timed and target games played with moves through the real
// pointer input, UpdateBoard and RunRules at fixed frame times until each level ends.
// Invariants: kinds stay in 0..13, the fill ends at 0, the score never falls within a level, and a
// level ends by the analysis only when no kind can still form a group.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <unistd.h>  // getpid: a folder of this process only

#include "game_fixture.h"
#include "platform/clock.h"

namespace {
struct EndCheck {
  int ends = 0;
  int violations = 0;
};
EndCheck g_endCheck;

// At a level end every ordinary kind has fewer than 3 tiles, counting wildcards.
void CheckLevelEnd() {
  ++g_endCheck.ends;
  const CBoard& board = BoardGet();
  int counts[kOrdinaryKindCount] = {};
  int wildcards = 0;
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) {
      int32_t k = BoardCellAt(i, j).kind;
      if (k == Wildcard) ++wildcards;
      if (k >= 0 && k < kOrdinaryKindCount) ++counts[k];
    }
  for (int n : counts)
    if (n + wildcards >= 3) ++g_endCheck.violations;
}

struct Move {
  bool row;
  int line;
  int direction;  // +1 right / down, -1 left / up
};

// Pairs of neighbouring tiles that could belong to one run: a cheap sense of "closer to a group".
int NeighbourPairs() {
  const CBoard& board = BoardGet();
  int pairs = 0;
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) {
      int32_t k = BoardCellAt(i, j).kind;
      if (k > Wildcard) continue;
      if (i + 1 < board.columns) {
        int32_t r = BoardCellAt(i + 1, j).kind;
        pairs += (r == k || (r == Wildcard && k < Wildcard) || (k == Wildcard && r < Wildcard));
      }
      if (j + 1 < board.rows) {
        int32_t d = BoardCellAt(i, j + 1).kind;
        pairs += (d == k || (d == Wildcard && k < Wildcard) || (k == Wildcard && d < Wildcard));
      }
    }
  return pairs;
}

// Lets every tile fall as far as it can at once (static blocks hold), like the fall step at rest.
void Settle() {
  const CBoard& board = BoardGet();
  uint32_t g = board.gravity & 3;
  bool vertical = g == 0 || g == 2;
  int lines = vertical ? board.columns : board.rows;
  int length = vertical ? board.rows : board.columns;
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int n) -> BoardCell& {
      int p = (g == 0 || g == 3) ? length - 1 - n : n;  // n = 0 is the receiving edge
      return vertical ? BoardCellAt(line, p) : BoardCellAt(p, line);
    };
    int write = 0;
    for (int n = 0; n < length; ++n) {
      BoardCell& cell = at(n);
      if (cell.kind == StaticBlock) {
        write = n + 1;
      } else if (cell.kind != Empty) {
        if (write != n) {
          at(write).kind = cell.kind;
          cell.kind = Empty;
        }
        ++write;
      }
    }
  }
}

int CountMarks() {
  const CBoard& board = BoardGet();
  int marked = 0;
  for (int i = 0; i < board.columns; ++i)
    for (int j = 0; j < board.rows; ++j) marked += BoardCellAt(i, j).mark == 1;
  return marked;
}

// The move that would make the biggest combo now (tried like the preview does), else the one that
// brings most like tiles together; ties broken at random.
Move ChooseMove(std::mt19937& random) {
  CBoard& board = BoardGet();
  std::vector<Move> best;
  int bestValue = -1;
  static BoardCell saved[kBoardCells];
  for (int row = 0; row < 2; ++row) {
    int lines = row ? board.rows : board.columns;
    for (int line = 0; line < lines; ++line)
      for (int direction = -1; direction <= 1; direction += 2) {
        std::memcpy(saved, board.cells, sizeof saved);
        int32_t* offset = row ? &board.rowOffsets[line] : &board.columnOffsets[line];
        bool recording = MatchGet().comboRecording;
        int32_t combos = MatchGet().comboCount;
        MatchGet().comboRecording = false;
        for (int i = 0; i < board.columns; ++i)
          for (int j = 0; j < board.rows; ++j) BoardCellAt(i, j).mark = 2;
        *offset = direction * board.tileSize;
        ApplyMove(false);
        *offset = 0;
        int marked = CountMarks();
        if (marked == 0) {
          Settle();
          MatchPass();
          marked = CountMarks();
        }
        int value = marked > 0 ? 1000 + marked : NeighbourPairs();
        std::memcpy(board.cells, saved, sizeof saved);
        MatchGet().comboRecording = recording;
        MatchGet().comboCount = combos;
        if (value > bestValue) {
          best.clear();
          bestValue = value;
        }
        if (value == bestValue) best.push_back(Move{row != 0, line, direction});
      }
  }
  return best[random() % best.size()];
}

struct Player {
  std::mt19937 random;
  uint32_t frameMs;
  int phase = 0;  // 0 idle, then the frames of one drag
  int moves = 0;
  Move move{};
  int x = 0, y = 0;

  // Sets the pointer for the next frame.
  void Input(bool atRest) {
    const CBoard& board = BoardGet();
    InputState& input = InputGet();
    int reach = board.moveThreshold + 8;  // past the threshold, within one tile
    switch (phase) {
      case 0:
        input.mouseButtons = 0;
        if (!atRest) return;
        move = ChooseMove(random);
        ++moves;
        x = board.left + (move.row ? board.columns / 2 : move.line) * board.tileSize + 5;
        y = board.top + (move.row ? move.line : board.rows / 2) * board.tileSize + 5;
        input.pointerX = x;
        input.pointerY = y;
        phase = 1;
        return;
      case 1:  // press
        input.mouseButtons = 1;
        break;
      case 2:  // more than 6 px along the line: the axis
        input.pointerX = x + (move.row ? 7 * move.direction : 0);
        input.pointerY = y + (move.row ? 0 : 7 * move.direction);
        break;
      case 3:  // past the threshold
        input.pointerX = x + (move.row ? reach * move.direction : 0);
        input.pointerY = y + (move.row ? 0 : reach * move.direction);
        break;
      default:  // release: the line turns
        input.mouseButtons = 0;
        phase = 0;
        return;
    }
    ++phase;
  }
};

struct GameCase {
  uint32_t type;
  int difficulty;
};

void CheckKinds() {
  for (const BoardCell& cell : BoardGet().cells) {
    ASSERT_GE(cell.kind, 0);
    ASSERT_LT(cell.kind, kTileKindCount);
  }
}
}  // namespace

TEST(GameProperty, SeededGamesKeepTheirInvariants) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("tumbrix_property_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  GameSetDataFolder(folder.string().c_str());  // no level files: target levels fill at random
  GameSetLevelEndObserver(CheckLevelEnd);
  const GameCase kinds[] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {6, 2}, {7, 0}};
  const uint32_t frameTimes[] = {12, 16, 20};
  int games = 0, analysisEnds = 0, timerEnds = 0, stalls = 0;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    for (const GameCase& c : kinds) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " type " + std::to_string(c.type));
      GameTestReset(c.type);
      ProgressRecord().bonusGravity = static_cast<int32_t>(seed % 2);  // arrows in some games
      ClockUseVirtual(1000);
      SeedTablesFill();
      GameSrand(seed * 7919u);
      StartGame(c.type, false);
      if (c.type >= 2) {
        ChooseDifficulty(c.difficulty);
        if (GameHasTarget()) LoadLevel(12 * c.difficulty + static_cast<int32_t>(seed % 12));
      }
      Player player{std::mt19937(seed), frameTimes[seed % 3]};
      bool started = !GameHasTarget();
      int32_t lastScore = GameGet().score;
      int lastScoringMove = 0;
      int frames = 0;
      g_endCheck = EndCheck{};
      // A board that single moves can no longer change is left, as a player would leave it.
      while (ScreenCount() == 0 && frames < 30000 &&
             (GameIsTimed() || player.moves - lastScoringMove < 12)) {
        player.Input(RulesAtRest() && BoardGet().fillCount == 0 && started);
        GameStepFrame(player.frameMs);
        ++frames;
        ASSERT_NO_FATAL_FAILURE(CheckKinds());
        ASSERT_GE(BoardGet().fillCount, 0);
        if (!started && BoardGet().fillCount == 0) {
          // The level start card's button: the level begins.
          DetectCombos();
          ResolveCombos(1);
          started = true;
        }
        ASSERT_GE(GameGet().score, lastScore) << "frame " << frames;
        if (GameGet().score > lastScore) lastScoringMove = player.moves;
        lastScore = GameGet().score;
      }
      EXPECT_EQ(BoardGet().fillCount, 0);
      EXPECT_EQ(g_endCheck.violations, 0);
      ++games;
      if (g_endCheck.ends > 0) {
        ++analysisEnds;
      } else if (ScreenCount() > 0) {
        ++timerEnds;
        EXPECT_TRUE(GameIsTimed());
        EXPECT_LT(GameGet().timer, 0.0f);
      } else {
        ++stalls;
        // Only untimed games are left: the timer ends every timed one.
        EXPECT_FALSE(GameIsTimed()) << frames << " frames";
      }
    }
  }
  GameSetLevelEndObserver(nullptr);
  GameSetDataFolder("");
  std::filesystem::remove_all(folder);
  RecordProperty("analysis_ends", analysisEnds);
  RecordProperty("timer_ends", timerEnds);
  RecordProperty("stalls", stalls);
  std::printf("%d games: %d ended by the analysis, %d by the timer, %d left\n", games,
              analysisEnds, timerEnds, stalls);
  // Random boards often become impossible for single moves, so few untimed games end; the end
  // test must still be reached (and checked) in some of them.
  EXPECT_GE(analysisEnds, 1);
}
