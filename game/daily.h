// The daily board: one timed random board a day, the same for every player, dealt from the date
// alone. The first try of a day that reaches its result page is the day's score; later tries that
// day are practice. daily.ini beside the saves (plain key=value, through a temporary renamed into
// place, unknown lines kept) holds each day's score ("score.YYYY-MM-DD"), the last day played
// ("last_day"), the days in a row ("streak") and the longest run ("best_streak").
//   DailySetDate     the date asked for with --daily (none: today, or 2000-01-01 on the virtual
//                    clock, so that scripted runs stay the same on every day)
//   DailyDate        the date of the board DailyStart deals
//   DailySeed        the board's seed: a hash of the date alone
//   DailyStart       deals the daily board (Against the Clock on the normal board, a minute)
//   DailyInPlay      the game in play is a daily board
//   DailyFinish      at its result page: the day's score, whether it was practice, the streak
// Depends on: game/rules, game/board, game/player_files, game/replay, game/score_tables.
#pragma once

#include <cstdint>
#include <string>

bool DailyDateValid(const char* date);  // YYYY-MM-DD of a real day
bool DailySetDate(const char* date);    // false (and nothing changed) for a date that is not one
std::string DailyDate();
uint32_t DailySeed(const std::string& date);
void DailyStart();
// --daily: the game screen deals the daily board as it comes up.
void DailyStartAtEntry(bool on);
bool DailyStartsAtEntry();
bool DailyInPlay();

struct DailyResult {
  std::string date;
  bool practice = false;  // the day already had its score
  int32_t dayScore = 0;   // the day's score (this try's when it was the first)
  int64_t streak = 0;     // days in a row, this one included
};
// Once per daily game (a second call for the same game gives the first answer again).
DailyResult DailyFinish(int32_t score);
void DailyReset();  // tests: nothing loaded, no date asked for
