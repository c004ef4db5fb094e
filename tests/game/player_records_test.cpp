// The player's records beside the rules: the score tables' order, ties and limit, the entry
// lines they read and write, and the statistics' combo and cascade counting over frames.
#include <gtest/gtest.h>

#include "game/match.h"
#include "game/player_help.h"
#include "game/rules.h"
#include "game/player_stats.h"
#include "game/score_tables.h"

namespace {

ScoreEntry Entry(int32_t score, const char* date = "2027-01-05") {
  ScoreEntry entry;
  entry.score = score;
  entry.date = date;
  return entry;
}

TEST(ScoreTables, EntriesGoInOrderEqualScoresBehindAndTheEleventhDropsOut) {
  ScoresReset();
  const std::string table = ScoresTypeTable(0);
  struct Step {
    int32_t score;
    int rank;
  };
  const Step steps[] = {{500, 1}, {900, 1}, {700, 2}, {700, 3}, {0, 0}, {-5, 0}};
  for (const Step& step : steps) EXPECT_EQ(step.rank, ScoresEnter(table, Entry(step.score))) << step.score;
  for (int32_t score = 1000; score < 1007; ++score) ScoresEnter(table, Entry(score));
  EXPECT_EQ(0, ScoresEnter(table, Entry(600)));  // below all ten
  EXPECT_EQ(9, ScoresEnter(table, Entry(800, "2027-02-01")));  // one 700 drops out
  const std::vector<ScoreEntry> entries = ScoresTable(table);
  ASSERT_EQ(10u, entries.size());
  EXPECT_EQ(1006, entries[0].score);
  EXPECT_EQ(900, entries[7].score);
  EXPECT_EQ(800, entries[8].score);
  EXPECT_EQ("2027-02-01", entries[8].date);
  EXPECT_EQ(700, entries[9].score);
  EXPECT_TRUE(ScoresTable(ScoresTypeTable(1)).empty());  // the tables are apart
  EXPECT_TRUE(ScoresTable(ScoresLevelTable(0, 0)).empty());
}

TEST(ScoreTables, EntryLinesReadBackAndDamagedOnesAreNone) {
  ScoreEntry helped = Entry(23000);
  helped.hints = true;
  helped.undo = true;
  EXPECT_EQ("23000 2027-01-05 hu", ScoreEntryText(helped));
  struct Case {
    const char* text;
    bool valid;
    int32_t score;
    bool hints, undo;
  };
  const Case cases[] = {
      {"23000 2027-01-05 -", true, 23000, false, false},
      {"1 2000-12-31 h", true, 1, true, false},
      {"2147483647 2027-01-05 u", true, 2147483647, false, true},
      {"2147483648 2027-01-05 -", false, 0, false, false},
      {"0 2027-01-05 -", false, 0, false, false},
      {"-4 2027-01-05 -", false, 0, false, false},
      {"12 2027-13-05 -", false, 0, false, false},
      {"12 27-01-05 -", false, 0, false, false},
      {"12 2027-01-05 x", false, 0, false, false},
      {"12 2027-01-05", false, 0, false, false},
      {"12 2027-01-05 - extra", false, 0, false, false},
      {"", false, 0, false, false},
  };
  for (const Case& c : cases) {
    ScoreEntry entry;
    ASSERT_EQ(c.valid, ScoreEntryParse(c.text, &entry)) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(c.score, entry.score) << c.text;
    EXPECT_EQ(c.hints, entry.hints) << c.text;
    EXPECT_EQ(c.undo, entry.undo) << c.text;
    EXPECT_EQ(c.text, ScoreEntryText(entry));
  }
}

// One game frame as the statistics see it: the move pending before it, the groups it resolved.
void Frame(bool movePending, int groups) {
  MatchGet().playerMove = movePending;
  StatsFrameBegin();
  MatchGet().comboCount = groups;
  StatsFrameEnd(16, true);
}

TEST(PlayerStats, TheLongestComboAndCascadeCountResolutionsAfterAMove) {
  StatsReset();
  MatchReset();
  Frame(false, 1);  // the fill's own groups before any move: no cascade
  Frame(false, 1);
  Frame(true, 2);   // the move's own resolution, two groups at once: no cascade yet
  Frame(false, 1);  // cascade 1
  Frame(false, 0);
  Frame(false, 1);  // cascade 2
  Frame(true, 1);   // a new move: its own resolution starts again
  Frame(false, 3);  // cascade 1 of it
  EXPECT_EQ(3, StatsGet().longestCombo);
  EXPECT_EQ(2, StatsGet().longestCascade);
  EXPECT_EQ(8 * 16, StatsGet().playMs);
  StatsFrameEnd(1000, false);  // not playing: no time
  EXPECT_EQ(8 * 16, StatsGet().playMs);
  StatsNewGame();   // the next game's fill does not go on with the last move's cascade
  Frame(false, 1);
  Frame(false, 1);
  Frame(false, 1);
  EXPECT_EQ(2, StatsGet().longestCascade);
  MatchReset();
}

TEST(PlayerStats, ResultsCountPerTypeAndLevelsPerBoardAndGroup) {
  StatsReset();
  StatsRecordResult(4, true, 900, 0, true);
  StatsRecordResult(4, true, 400, 0, false);   // the same level again: still one level
  StatsRecordResult(5, true, 100, 13, false);  // small board, normal group
  StatsRecordResult(4, false, 50, 1, false);
  StatsRecordResult(0, false, 3000, -1, false);
  StatsRecordResult(9, true, 1, 0, false);     // no such type: nothing
  const PlayerStats& stats = StatsGet();
  EXPECT_EQ(3, stats.played[4]);
  EXPECT_EQ(2, stats.won[4]);
  EXPECT_EQ(900, stats.best[4]);
  EXPECT_EQ(1, stats.allClears);
  EXPECT_EQ(1, StatsLevelsCompleted(0, 0));
  EXPECT_EQ(1, StatsLevelsCompleted(1, 1));
  EXPECT_EQ(0, StatsLevelsCompleted(0, 1));
  EXPECT_EQ(0, StatsLevelsCompleted(4, 0));
  EXPECT_EQ(5, StatsGamesPlayed());
}

TEST(PlayerHelp, HintsAreFreeInRandomGamesAndEasyLevelsAndUndoIsForUntimedGames) {
  struct Case {
    uint32_t type;
    int32_t level;
    int32_t cost;
    bool undo;
  };
  const Case cases[] = {
      {0, 0, 0, true},     {2, 30, 0, false},  {3, 0, 0, false},   {4, 11, 0, true},
      {4, 12, 500, true},  {5, 23, 500, true}, {6, 24, 1000, false}, {7, 35, 1000, false},
  };
  GameState saved = GameGet();
  for (const Case& c : cases) {
    GameGet().type = c.type;
    GameGet().level = c.level;
    GameGet().idle = false;
    EXPECT_EQ(c.cost, HelpHintCost()) << c.type << " " << c.level;
    EXPECT_EQ(c.undo, HelpUndoAllowed()) << c.type;
  }
  GameGet().idle = true;
  EXPECT_FALSE(HelpUndoAllowed());  // the idle board is no game
  GameGet() = saved;
}

}  // namespace
