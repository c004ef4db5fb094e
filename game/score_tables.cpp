// The score tables. Depends on: game/player_files.h (scores.ini), platform/clock.h (whether the
// clock is virtual), libc (localtime_r).
#include "game/score_tables.h"

#include <cstdio>  // snprintf, sscanf
#include <ctime>   // time, localtime_r
#include <utility>  // swap

#include "game/player_files.h"
#include "app/engine.h"

namespace {
// Keeps the score tables as text lines in one in-memory key-value file and holds no parsed copy.
// ScoresTable parses a table's ten rank keys afresh on each call, and ScoresEnter builds on that
// list, inserts the new score and writes the whole table back as text. Only ScoresSave passes the
// text on to the file, so a score entered but not saved is lost at the next ScoresLoad or
// ScoresReset.
struct ScoresState {
  PlayerFile file{"scores.ini", KeyValueText(), true};
};
ScoresState g_scores;

std::string RankKey(const std::string& table, int rank) {
  return table + "." + std::to_string(rank);
}

bool IsDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  }
  // The loop above has proved these are digits, so stoi cannot throw.
  const int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
}  // namespace

std::string ScoreEntryText(const ScoreEntry& entry) {
  std::string flags;
  if (entry.hints) flags += "h";
  if (entry.undo) flags += "u";
  // The dash keeps the third field present, which ScoreEntryParse requires.
  if (flags.empty()) flags = "-";
  return std::to_string(entry.score) + " " + entry.date + " " + flags;
}

bool ScoreEntryParse(const std::string& text, ScoreEntry* entry) {
  const size_t first = text.find(' ');
  const size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
  if (second == std::string::npos || text.find(' ', second + 1) != std::string::npos) return false;
  const std::string score = text.substr(0, first);
  const std::string date = text.substr(first + 1, second - first - 1);
  const std::string flags = text.substr(second + 1);
  // Ten digits at most keep the sum below from overflowing; 9999999999 still fits and is then
  // refused by the range test.
  if (score.empty() || score.size() > 10 || !IsDate(date)) return false;
  long long value = 0;
  for (char c : score) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value <= 0 || value > 2147483647LL) return false;
  // Only the order ScoreEntryText writes is accepted, so "uh" is refused.
  if (flags != "-" && flags != "h" && flags != "u" && flags != "hu") return false;
  // The entry is written only after every check has passed, so a refused text leaves it untouched.
  entry->score = static_cast<int32_t>(value);
  entry->date = date;
  entry->hints = flags.find('h') != std::string::npos;
  entry->undo = flags.find('u') != std::string::npos;
  return true;
}

void ScoresReset() {
  g_scores.file.text.Clear();
  g_scores.file.writable = true;
}

void ScoresLoad() {
  ScoresReset();
  PlayerFileLoad(&g_scores.file);
}

bool ScoresSave() { return PlayerFileSave(g_scores.file); }

// The mask folds the type into 0 to 7: type 9 shares "type.1".
std::string ScoresTypeTable(uint32_t type) { return "type." + std::to_string(type & 7); }

std::string ScoresLevelTable(int combination, int level) {
  return "level." + std::to_string(combination & 3) + "." + std::to_string(level);
}

std::vector<ScoreEntry> ScoresTable(const std::string& table) {
  std::vector<ScoreEntry> entries;
  for (int rank = 1; rank <= kScoreTableSize; ++rank) {
    std::string text;
    ScoreEntry entry;
    if (g_scores.file.text.Get(RankKey(table, rank).c_str(), &text) &&
        ScoreEntryParse(text, &entry)) {
      entries.push_back(entry);
    }
  }
  // A table edited by hand may be out of order: best first, the older of equal scores first.
  for (size_t i = 1; i < entries.size(); ++i) {
    // The strict comparison leaves equal scores in rank order: 500, 900, 900 becomes rank 2, rank
    // 3, rank 1.
    for (size_t j = i; j > 0 && entries[j].score > entries[j - 1].score; --j) {
      std::swap(entries[j], entries[j - 1]);
    }
  }
  return entries;
}

int ScoresEnter(const std::string& table, const ScoreEntry& entry) {
  if (entry.score <= 0) return 0;
  std::vector<ScoreEntry> entries = ScoresTable(table);
  size_t at = 0;
  // NOTE: a score equal to one in the table goes after it: the earlier one keeps its place.
  while (at < entries.size() && entries[at].score >= entry.score) ++at;
  // A full table whose ten scores are all at least as high ends here with its text unchanged; a
  // shorter one takes the score at its end.
  if (at >= static_cast<size_t>(kScoreTableSize)) return 0;
  entries.insert(entries.begin() + static_cast<long>(at), entry);
  if (entries.size() > static_cast<size_t>(kScoreTableSize)) entries.resize(kScoreTableSize);
  KeyValueText& text = g_scores.file.text;
  // Every rank is rewritten, because the insertion shifts later entries and reading closed up any
  // gaps.
  for (int rank = 1; rank <= kScoreTableSize; ++rank) {
    const std::string key = RankKey(table, rank);
    if (rank <= static_cast<int>(entries.size())) {
      text.Set(key.c_str(), ScoreEntryText(entries[static_cast<size_t>(rank - 1)]));
    } else {
      // Clears stale keys, including lines that could not be parsed.
      text.Erase(key.c_str());
    }
  }
  return static_cast<int>(at) + 1;
}

std::string ScoresToday() {
  if (ClockIsVirtual()) return "2000-01-01";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "2000-01-01";
  char text[48];
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 give 2027-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}
