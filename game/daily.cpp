// The daily board. Depends on: game/rules (StartGame, the game state), game/board (the seed and
// the board), game/player_files (daily.ini), game/replay (the replay's daily mark),
// game/score_tables (today's date as the tables give it).
#include "game/daily.h"

#include <time.h>  // timegm

#include "game/board.h"
#include "game/player_files.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/score_tables.h"

namespace {
struct DailyState {
  std::string askedDate;  // --daily
  bool startAtEntry = false;
  bool inPlay = false;
  uint32_t seed = 0;       // of the daily game in play
  bool finished = false;   // DailyFinish ran for it
  DailyResult result;
};
DailyState g_daily;

// Days since 1970-01-01 of a valid date.
int64_t DayNumber(const std::string& date) {
  struct tm day = {};
  day.tm_year = std::stoi(date.substr(0, 4)) - 1900;
  day.tm_mon = std::stoi(date.substr(5, 2)) - 1;
  day.tm_mday = std::stoi(date.substr(8, 2));
  day.tm_hour = 12;
  return static_cast<int64_t>(timegm(&day)) / 86400;
}
}  // namespace

bool DailyDateValid(const char* date) {
  if (date == nullptr) return false;
  const std::string text(date);
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return false;
  return true;
}

bool DailySetDate(const char* date) {
  if (!DailyDateValid(date)) return false;
  g_daily.askedDate = date;
  return true;
}

std::string DailyDate() { return g_daily.askedDate.empty() ? ScoresToday() : g_daily.askedDate; }

uint32_t DailySeed(const std::string& date) {
  // FNV-1a over a fixed prefix and the date: every build and machine deals the same board.
  uint32_t hash = 2166136261u;
  for (char c : std::string("tumbrix2 daily ") + date) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

void DailyStart() {
  const std::string date = DailyDate();
  StartGame(2, false);  // Against the Clock, the normal board
  GameGet().timerRate = 2.0f;  // a minute on the clock, as the easy difficulty
  GameSrand(DailySeed(date));
  RandomBoardSeedKeep();
  LoadLevel(0);
  g_daily.inPlay = true;
  g_daily.finished = false;
  RandomBoardSeed(&g_daily.seed);
  ReplayRecordBegin();
  ReplayRecordMarkDaily(date.c_str());
}

bool DailyInPlay() {
  uint32_t seed = 0;
  const GameState& game = GameGet();
  return g_daily.inPlay && !game.idle && game.type == 2 && RandomBoardSeed(&seed) &&
         seed == g_daily.seed;
}

DailyResult DailyFinish(int32_t score) {
  if (g_daily.finished) return g_daily.result;
  DailyResult result;
  result.date = DailyDate();
  PlayerFile file{"daily.ini", KeyValueText(), true};
  PlayerFileLoad(&file);
  KeyValueText& text = file.text;
  const std::string key = "score." + result.date;
  std::string stored;
  if (text.Get(key.c_str(), &stored)) {
    result.practice = true;
    result.dayScore = static_cast<int32_t>(text.GetInt(key.c_str(), 0, -2147483647LL, 2147483647LL));
    result.streak = text.GetInt("streak", 0, 0, 1000000);
  } else {
    result.dayScore = score;
    text.SetInt(key.c_str(), score);
    std::string last;
    int64_t streak = text.GetInt("streak", 0, 0, 1000000);
    const int64_t today = DayNumber(result.date);
    if (!text.Get("last_day", &last) || !DailyDateValid(last.c_str())) {
      streak = 1;
      text.Set("last_day", result.date);
    } else if (today > DayNumber(last)) {
      streak = today == DayNumber(last) + 1 ? streak + 1 : 1;
      text.Set("last_day", result.date);
    }
    // An older day's board played later scores that day and leaves the run as it is.
    if (streak < 1) streak = 1;
    text.SetInt("streak", streak);
    if (streak > text.GetInt("best_streak", 0, 0, 1000000)) text.SetInt("best_streak", streak);
    result.streak = streak;
    PlayerFileSave(file);
  }
  g_daily.finished = true;
  g_daily.result = result;
  return result;
}

void DailyStartAtEntry(bool on) { g_daily.startAtEntry = on; }
bool DailyStartsAtEntry() { return g_daily.startAtEntry; }

void DailyReset() { g_daily = DailyState{}; }
