// The player's statistics. Depends on: game/player_files.h (stats.ini), game/match.h (the combo
// count, the pending move and the pop-ups of the frame just run).
#include "game/player_stats.h"

#include <string>

#include "game/match.h"
#include "game/player_files.h"

namespace {
// NOTE: values are held far below the limits of the file's 64-bit numbers, so that a sum of
// them cannot wrap whatever a damaged file says.
const int64_t kLargest = 1000000000000000LL;
const int kAllClearPopup = 9;

struct StatsState {
  PlayerStats stats{};
  PlayerFile file{"stats.ini", KeyValueText(), true};
  bool movePending = false;  // a move was waiting for its resolution when the frame began
  int64_t cascade = 0;       // resolutions in a row since the last move's own
  bool afterMove = false;    // a move of this game has resolved: later resolutions are its cascade
  bool changed = false;      // since the load or the last save
};
StatsState g_stats;

std::string Key(const char* name, int index) { return std::string(name) + "." + std::to_string(index); }

int64_t Read(const std::string& key) { return g_stats.file.text.GetInt(key.c_str(), 0, 0, kLargest); }
void Write(const std::string& key, int64_t value) { g_stats.file.text.SetInt(key.c_str(), value); }

int64_t Add(int64_t value, int64_t more) {
  return value > kLargest - more ? kLargest : value + more;
}

// The record into the file's lines (the other lines stay as read).
void Store() {
  const PlayerStats& s = g_stats.stats;
  for (int type = 0; type < 8; ++type) {
    Write(Key("played", type), s.played[type]);
    Write(Key("won", type), s.won[type]);
    Write(Key("best", type), s.best[type]);
  }
  for (int board = 0; board < 4; ++board) {
    for (int level = 0; level < 36; ++level) {
      // Only levels ever completed get a line: the file stays short.
      if (s.completed[board][level] == 0) continue;
      Write(Key(Key("completed", board).c_str(), level), s.completed[board][level]);
    }
  }
  Write("all_clears", s.allClears);
  Write("longest_combo", s.longestCombo);
  Write("longest_cascade", s.longestCascade);
  Write("play_ms", s.playMs);
}
}  // namespace

void StatsReset() {
  g_stats.stats = PlayerStats{};
  g_stats.file.text.Clear();
  g_stats.file.writable = true;
  g_stats.movePending = false;
  g_stats.cascade = 0;
  g_stats.afterMove = false;
  g_stats.changed = false;
}

void StatsNewGame() {
  g_stats.cascade = 0;
  g_stats.afterMove = false;
}

void StatsLoad() {
  StatsReset();
  PlayerFileLoad(&g_stats.file);
  PlayerStats& s = g_stats.stats;
  for (int type = 0; type < 8; ++type) {
    s.played[type] = Read(Key("played", type));
    s.won[type] = Read(Key("won", type));
    s.best[type] = Read(Key("best", type));
  }
  for (int board = 0; board < 4; ++board) {
    for (int level = 0; level < 36; ++level) {
      s.completed[board][level] = Read(Key(Key("completed", board).c_str(), level));
    }
  }
  s.allClears = Read("all_clears");
  s.longestCombo = Read("longest_combo");
  s.longestCascade = Read("longest_cascade");
  s.playMs = Read("play_ms");
}

// NOTE: nothing new, nothing written: a run that played nothing leaves the file as it was.
bool StatsSave() {
  if (!g_stats.changed) return true;
  Store();
  if (!PlayerFileSave(g_stats.file)) return false;
  g_stats.changed = false;
  return true;
}

const PlayerStats& StatsGet() { return g_stats.stats; }

void StatsFrameBegin() { g_stats.movePending = MatchGet().playerMove; }

void StatsFrameEnd(uint32_t frameMs, bool playing) {
  if (!playing) return;
  PlayerStats& s = g_stats.stats;
  s.playMs = Add(s.playMs, frameMs);
  g_stats.changed = true;
  const int32_t groups = MatchGet().comboCount;
  if (groups <= 0) return;
  // NOTE: the first resolution after a move is the move's own; every later one that no move
  // made is a link of its cascade. The fill's own groups before the game's first move are none.
  if (g_stats.movePending) {
    g_stats.afterMove = true;
    g_stats.cascade = 0;
  } else if (g_stats.afterMove) {
    ++g_stats.cascade;
  }
  if (groups > s.longestCombo) s.longestCombo = groups;
  if (g_stats.cascade > s.longestCascade) s.longestCascade = g_stats.cascade;
}

void StatsRecordResult(uint32_t type, bool won, int32_t score, int32_t level, bool allClear) {
  if (type > 7) return;
  g_stats.changed = true;
  PlayerStats& s = g_stats.stats;
  s.played[type] = Add(s.played[type], 1);
  if (won) s.won[type] = Add(s.won[type], 1);
  if (score > s.best[type]) s.best[type] = score;
  const bool target = (type & 4) != 0;
  if (won && target && level >= 0 && level < 36) {
    s.completed[type & 3][level] = Add(s.completed[type & 3][level], 1);
  }
  if (allClear) s.allClears = Add(s.allClears, 1);
}

int StatsLevelsCompleted(int combination, int group) {
  if (combination < 0 || combination > 3 || group < 0 || group > 2) return 0;
  int count = 0;
  for (int level = group * 12; level < group * 12 + 12; ++level) {
    if (g_stats.stats.completed[combination][level] > 0) ++count;
  }
  return count;
}

int64_t StatsGamesPlayed() {
  int64_t games = 0;
  for (int64_t played : g_stats.stats.played) games = Add(games, played);
  return games;
}

int64_t StatsAverageGameMs() {
  const int64_t games = StatsGamesPlayed();
  return games > 0 ? g_stats.stats.playMs / games : 0;
}

bool StatsAllClearShown() {
  for (const Popup& popup : MatchGet().popups) {
    if (popup.active && popup.imageIndex == kAllClearPopup) return true;
  }
  return false;
}
