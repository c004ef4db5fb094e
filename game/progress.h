// Saved progress and settings: the 388-byte game state record ("resources/gamestate.dat"), the
// 146-word high-score file ("resources/hiscoreuser.dat") and the level names
// ("resources/levelnames.txt"). Every number is a 32-bit little-endian word on any host; a missing
// or short file reads as zeros; saves go to a temporary file renamed into place.
//
//   ProgressLoadSettings   start-up: first-run defaults, or the record read from its file
//   ProgressRecord         the record in memory (settings, completions, all-clears, bonuses)
//   ProgressHighScores     the high-score tables in memory
//   ProgressReadHighScores / ProgressReadLevelNames   the game screen's constructor
//   ProgressSave           exit: settings into the record, record and (if changed) high scores
#pragma once

#include <cstddef>
#include <cstdint>

// The game state record, 97 words, stored word for word.
struct GameStateRecord {
  int32_t groupCompleted[4][3];  // [combination][easy, normal, hard]; combination = type & 3
  int32_t allClear[2][36];       // [small][level]
  int32_t furthestLevel[4];      // [combination]
  int32_t customCursor;          // 352
  int32_t music;                 // 356
  int32_t renderer;              // 360: 1 Direct3D-style, 0 DirectDraw-style
  int32_t reserved;              // 364: 1 after a first run
  int32_t windowed;              // 368
  int32_t nextHint;              // 372: title hint index 0..21
  int32_t bonus3d;               // 376
  int32_t bonusGravity;          // 380
  int32_t bonusSmall;            // 384
};
static_assert(sizeof(GameStateRecord) == 388, "the game state record is 388 bytes");

// The high-score file, 146 words.
struct HighScoreTables {
  int32_t level[4][36];  // [combination][level]
  int32_t relaxed;       // 144: no target, untimed
  int32_t timed;         // 145: no target, timed
};
static_assert(sizeof(HighScoreTables) == 146 * 4, "the high-score file is 146 words");

constexpr int kLevelNameCount = 72;
constexpr int kLevelNameBytes = 256;

GameStateRecord& ProgressRecord();
HighScoreTables& ProgressHighScores();

// Start-up. firstRun comes from the first-run marker (platform). A run whose file is missing or
// empty gets the first run's defaults; a short file leaves the words it lacks 0. A first run
// beside a saved record keeps its progress and takes the first run's display settings.
void ProgressLoadSettings(bool firstRun);
// The first run's record: pointer, music and the Direct3D-style renderer on, full screen, the rest 0.
void ProgressFirstRunDefaults(GameStateRecord& record);
// The first run's display settings in a record that keeps the rest: pointer, music, renderer,
// full screen, and the mark of a first run.
void ProgressFirstRunSettings(GameStateRecord& record);
bool ProgressIsFirstRun();
// Settings as read at start-up (the record's words as booleans).
bool ProgressMusicOn();
bool ProgressCustomCursorOn();
bool ProgressRendererIsD3d();
bool ProgressWindowed();
// The button text shadow colour the settings load sets (black at alpha 0x88).
constexpr uint32_t kButtonShadowColour = 0x88000000u;

// The game screen's constructor: all high scores 0, then the file; on a first run the high scores
// are also marked as changed, so that the run writes them.
void ProgressReadHighScores();
void ProgressMarkHighScoresChanged();
bool ProgressHighScoresChanged();
// Level names, each stored in double quotes; nullptr for a name the file did not give.
void ProgressReadLevelNames();
const char* ProgressLevelName(int index);  // 0..35 normal board, 36..71 small board
void ProgressFreeLevelNames();

// Exit: copies the settings into the record, writes the record and, when they changed, the high
// scores. Returns false when a file could not be written (the game ignores it). The two files
// land together: a kill at any point leaves the old pair or the new one for the next start,
// which also finishes or clears away what the kill left (ProgressLoadSettings).
bool ProgressSave(bool customCursor, bool music, bool rendererD3d, bool windowed);
// A saved file was there but could not be read: the run saves nothing.
bool ProgressSaveBlocked();
// Says so once, when it is so: a line on stderr, and a box when there is a window.
void ProgressReportSaveProblem();
// Tests: called after each step of a save of both files (1 high-score temporary written,
// 2 record temporary written, 3 high scores in place, 4 record in place).
typedef void (*ProgressSaveStepHook)(int step);
void ProgressSetSaveStepHook(ProgressSaveStepHook hook);

// Encoding shared with tools and tests: the record and the tables as little-endian bytes.
void ProgressRecordEncode(const GameStateRecord& record, uint8_t out[388]);
void ProgressRecordDecode(const uint8_t* bytes, size_t size, GameStateRecord& record);
