// The statistics page and the score tables. Depends on: app/services.h (layouts), game/
// (player_stats, score_tables, screen ids), gui/button.h, i18n/language.h.
#include "screens/statistics_screen.h"

#include <cstdio>  // snprintf

#include "app/engine.h"
#include "game/player_stats.h"
#include "game/score_tables.h"
#include "game/screen_ids.h"

namespace {
const char* const kStatisticsLayout = "resources/statistics.but";
const char* const kScoreTablesLayout = "resources/scoretables.but";

// Bit 0 of the index means small board, and 4 to 7 are the games with levels. The strings are the
// English keys passed to I18nText, so rewording one here also changes the key that is looked up.
const char* const kTypeNames[8] = {
    "Relaxed",       "Relaxed, small board",       "Against the Clock",
    "Against the Clock, small board", "Target Levels", "Target Levels, small board",
    "Timed Levels",  "Timed Levels, small board",
};

// An id that the loaded layout lacks is skipped silently, so a layout may leave out a field.
void SetText(int id, const std::string& text) {
  if (CButton* button = ButtonFind(id)) button->SetText(text.c_str());
}

void SetShown(int id, bool shown) {
  if (CButton* button = ButtonFind(id)) button->SetVisible(shown);
}

std::string Number(int64_t value) { return std::to_string(value); }

// ---- statistics ----

void StatisticsButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  if (button->GetId() == 1) ScreenPush(SCREEN_SCORE_TABLES);
  if (button->GetId() == 2) ScreenPop();
}

// Ids are computed: type t fills 100+t, 110+t and 120+t, and the level counts fill 130 to 141.
// Board 2, group 1 lands on 130 + 2 * 3 + 1 = 137.
void FillStatistics() {
  const PlayerStats& stats = StatsGet();
  for (int type = 0; type < 8; ++type) {
    SetText(100 + type, Number(stats.played[type]));
    SetText(110 + type, Number(stats.won[type]));
    // A best score of 0 shows as a dash.
    SetText(120 + type, stats.best[type] > 0 ? Number(stats.best[type]) : "-");
  }
  for (int board = 0; board < 4; ++board) {
    for (int group = 0; group < 3; ++group) {
      SetText(130 + board * 3 + group, Number(StatsLevelsCompleted(board, group)) + "/12");
    }
  }
  SetText(150, Number(stats.allClears));
  SetText(151, Number(stats.longestCombo));
  SetText(152, Number(stats.longestCascade));
  SetText(153, StatisticsDuration(stats.playMs));
  SetText(154, StatisticsDuration(StatsAverageGameMs()));
}

// ---- score tables ----

struct ScoreTablesState {
  uint32_t type = 0;
  int level = 0;  // 0: the game type's own table; 1 to 36: that prepared level's
};
// Outlives the screen, so reopening the tables restores the level as well as the type.
ScoreTablesState g_tables;

void FillTable() {
  const bool target = (g_tables.type & 4) != 0;
  // Must come before the table is chosen below, since types 0 to 3 have no level tables.
  if (!target) g_tables.level = 0;
  SetText(10, I18nText(kTypeNames[g_tables.type]));
  for (int id : {5, 6, 11}) SetShown(id, target);
  if (g_tables.level == 0) {
    SetText(11, I18nText("All levels"));
  } else {
    SetText(11, I18nTextWithNumber("Level %d", g_tables.level));
  }
  // The level table takes a zero-based level and the type without its target bit: type 6 at level
  // 10 asks for (2, 9).
  const std::string table = g_tables.level == 0
                                ? ScoresTypeTable(g_tables.type)
                                : ScoresLevelTable(static_cast<int>(g_tables.type & 3),
                                                   g_tables.level - 1);
  const std::vector<ScoreEntry> entries = ScoresTable(table);
  SetShown(12, entries.empty());
  // Every row is visited, so rows left over from a longer table are hidden. Rank r uses ids 20+r,
  // 30+r, 40+r and 50+r; an eleventh row would collide, as 20 + 11 is also the score of rank 1.
  for (int rank = 1; rank <= kScoreTableSize; ++rank) {
    const bool filled = rank <= static_cast<int>(entries.size());
    for (int column = 20; column <= 50; column += 10) SetShown(column + rank, filled);
    if (!filled) continue;
    const ScoreEntry& entry = entries[static_cast<size_t>(rank - 1)];
    SetText(20 + rank, Number(rank) + ".");
    SetText(30 + rank, Number(entry.score));
    SetText(40 + rank, entry.date);
    const char* help = entry.hints && entry.undo ? "Hints and undo"
                       : entry.hints            ? "Hints"
                       : entry.undo             ? "Undo"
                                                : "None";
    SetText(50 + rank, I18nText(help));
  }
  ButtonsRedrawAll();
}

void ScoreTablesButtons(CButton* button, int event) {
  if (event != BUTTON_CLICK || button == nullptr) return;
  switch (button->GetId()) {
    case 2: ScreenPop(); return;
    // Adding 7 modulo 8 steps back one type, and 0 wraps to 7.
    case 3: g_tables.type = (g_tables.type + 7) % 8; g_tables.level = 0; break;
    case 4: g_tables.type = (g_tables.type + 1) % 8; g_tables.level = 0; break;
    // There are 37 positions, 0 for all levels plus 36 levels, so stepping back from 0 gives 36.
    case 5: g_tables.level = (g_tables.level + 36) % 37; break;
    case 6: g_tables.level = (g_tables.level + 1) % 37; break;
    default: return;
  }
  FillTable();
}
}  // namespace

// The mask keeps any value inside the table: 9 reads entry 1. The name comes back untranslated.
const char* StatisticsGameTypeName(uint32_t type) { return kTypeNames[type & 7]; }

// Part seconds are dropped: 3725999 ms gives "1:02:05" and 59999 ms gives "0:59". Negative input
// counts as 0.
std::string StatisticsDuration(int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  const int64_t seconds = milliseconds / 1000;
  char text[64];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                  static_cast<int>(seconds % 60));
  }
  return text;
}

CStatisticsScreen::CStatisticsScreen() {
  // The layout goes first because filling looks the buttons up by id.
  ServicesLayoutLoad(kStatisticsLayout);
  FillStatistics();
  ButtonHandlerSet(StatisticsButtons);
}

CStatisticsScreen::~CStatisticsScreen() { ServicesLayoutUnload(kStatisticsLayout); }

// The tables open on the game type last looked at.
CScoreTablesScreen::CScoreTablesScreen() {
  ServicesLayoutLoad(kScoreTablesLayout);
  FillTable();
  ButtonHandlerSet(ScoreTablesButtons);
}

CScoreTablesScreen::~CScoreTablesScreen() { ServicesLayoutUnload(kScoreTablesLayout); }
