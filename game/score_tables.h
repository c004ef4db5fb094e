// The score tables: the ten best scores of each game type and of each prepared level (per board
// and timing), each with its date and whether hints or undo helped, kept in scores.ini beside
// the saves (game/player_files.h) as `type.<type>.<rank>` and `level.<board>.<level>.<rank>`
// lines of "score date flags" ("23000 2027-01-05 -"; flags h for hints, u for undo).
//   ScoresLoad / ScoresSave    the file
//   ScoresTypeTable / ScoresLevelTable   a table's name
//   ScoresTable                a table, best first (entries that cannot be read are passed over)
//   ScoresEnter                a score into a table: its rank 1 to 10, or 0 when it is not among them
//   ScoresToday                the date an entry gets: today's, or 2000-01-01 under the virtual
//                              clock (runs driven by scripts stay the same on every day)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kScoreTableSize = 10;

struct ScoreEntry {
  int32_t score = 0;
  std::string date;  // YYYY-MM-DD
  bool hints = false;
  bool undo = false;
};

void ScoresLoad();
bool ScoresSave();
std::string ScoresTypeTable(uint32_t type);
std::string ScoresLevelTable(int combination, int level);
std::vector<ScoreEntry> ScoresTable(const std::string& table);
int ScoresEnter(const std::string& table, const ScoreEntry& entry);
std::string ScoresToday();
void ScoresReset();  // no entries, nothing read (tests)
// One entry as its line value, and back (false when the text is no entry).
std::string ScoreEntryText(const ScoreEntry& entry);
bool ScoreEntryParse(const std::string& text, ScoreEntry* entry);
