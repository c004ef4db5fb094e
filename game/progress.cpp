// Saved progress, settings, high scores and level names.
// Depends on: platform/files.h (FileReadAll), platform/user_files.h (where the saves live),
// game/board.h (data folder).
#include "game/progress.h"

#include <cstdio>   // FILE, fgets, snprintf
#include <cstring>  // strchr, strlen
#include <string>
#include <vector>

#include "i18n/language.h"  // level names in the player's language

#include "game/board.h"
#include "game/rules.h"
#include "platform/files.h"
#include "platform/user_files.h"

namespace {
struct ProgressModuleState {
  GameStateRecord record{};
  HighScoreTables highScores{};
  bool firstRun = false;
  bool highScoresChanged = false;
  bool haveName[kLevelNameCount] = {};
  char names[kLevelNameCount][kLevelNameBytes] = {};
};
ProgressModuleState& State() {
  static ProgressModuleState state;
  return state;
}

std::string DataPath(const char* name) { return std::string(GameDataFolder()) + name; }
// The saves: the game folder's, or the player's own copy of an installed game.
std::string SaveReadPath(const char* name) {
  return UserFileReadPath(DataPath(name).c_str(), USER_FILE_SAVE);
}

// Words little-endian to and from any host's int32_t arrays.
void DecodeWords(const uint8_t* bytes, size_t size, int32_t* words, size_t count) {
  for (size_t w = 0; w < count; ++w) {
    uint32_t value = 0;
    for (size_t b = 0; b < 4; ++b) {
      size_t at = w * 4 + b;
      // NOTE: a short file leaves the missing bytes 0, also within a partial last word.
      if (at < size) value |= static_cast<uint32_t>(bytes[at]) << (8 * b);
    }
    words[w] = static_cast<int32_t>(value);
  }
}
void EncodeWords(const int32_t* words, size_t count, uint8_t* bytes) {
  for (size_t w = 0; w < count; ++w) {
    uint32_t value = static_cast<uint32_t>(words[w]);
    for (size_t b = 0; b < 4; ++b) bytes[w * 4 + b] = static_cast<uint8_t>(value >> (8 * b));
  }
}
}  // namespace

GameStateRecord& ProgressRecord() { return State().record; }
HighScoreTables& ProgressHighScores() { return State().highScores; }

void ProgressRecordEncode(const GameStateRecord& record, uint8_t out[388]) {
  EncodeWords(reinterpret_cast<const int32_t*>(&record), 97, out);
}

void ProgressRecordDecode(const uint8_t* bytes, size_t size, GameStateRecord& record) {
  DecodeWords(bytes, size, reinterpret_cast<int32_t*>(&record), 97);
}

void ProgressFirstRunDefaults(GameStateRecord& record) {
  record = GameStateRecord{};
  record.customCursor = 1;
  record.music = 1;
  record.renderer = 1;
  record.reserved = 1;
}

void ProgressLoadSettings(bool firstRun) {
  ProgressModuleState& s = State();
  // The settings load is the game's first step at start-up: the snapshot sections go in here.
  GameDumpRegister();
  s.firstRun = firstRun;
  s.record = GameStateRecord{};
  if (firstRun) {
    ProgressFirstRunDefaults(s.record);
    return;
  }
  std::vector<uint8_t> bytes;
  std::string path = SaveReadPath("resources/gamestate.dat");
  bool read = FileReadAll(path.c_str(), bytes);
  // NOTE: a record missing as a whole (a new game folder, a file removed) would start a returning
  // player full screen under the DirectDraw-style renderer with music and pointer off: such a
  // player gets the first run's settings instead (still no introduction). A short record keeps
  // its missing words 0.
  if ((read && bytes.empty()) || (!read && !FileExists(path.c_str()))) {
    ProgressFirstRunDefaults(s.record);
    return;
  }
  if (read) ProgressRecordDecode(bytes.data(), bytes.size() < 388 ? bytes.size() : 388, s.record);
  // NOTE: a furthest level outside 0..35 (a damaged file) names no level, yet the difficulty
  // screen starts a target game there: it would be played as level -2 or 100 on a random board.
  // Such a word is read as level 0, where a game of that kind starts anyway.
  for (int32_t& level : s.record.furthestLevel) {
    if (level < 0 || level > 35) level = 0;
  }
}

bool ProgressIsFirstRun() { return State().firstRun; }
bool ProgressMusicOn() { return State().record.music != 0; }
bool ProgressCustomCursorOn() { return State().record.customCursor != 0; }
bool ProgressRendererIsD3d() { return State().record.renderer != 0; }
bool ProgressWindowed() { return State().record.windowed != 0; }

void ProgressReadHighScores() {
  ProgressModuleState& s = State();
  s.highScores = HighScoreTables{};
  if (s.firstRun) {
    s.highScoresChanged = true;
    return;
  }
  std::vector<uint8_t> bytes;
  if (!FileReadAll(SaveReadPath("resources/hiscoreuser.dat").c_str(), bytes)) return;
  size_t size = bytes.size() < 584 ? bytes.size() : 584;
  DecodeWords(bytes.data(), size, reinterpret_cast<int32_t*>(&s.highScores), 146);
}

void ProgressMarkHighScoresChanged() { State().highScoresChanged = true; }
bool ProgressHighScoresChanged() { return State().highScoresChanged; }

void ProgressReadLevelNames() {
  ProgressModuleState& s = State();
  ProgressFreeLevelNames();
  FILE* file = std::fopen(FilePath(DataPath("resources/levelnames.txt").c_str()).c_str(), "rb");
  if (file == nullptr) return;
  char line[1024];
  int count = 0;
  while (count < kLevelNameCount && std::fgets(line, sizeof line, file) != nullptr) {
    // NOTE: a line longer than the 1024-byte buffer arrives in pieces; each piece counts as a
    // line of its own.
    if (line[0] == '#') continue;
    char* newline = std::strchr(line, '\n');
    if (newline != nullptr) {
      // NOTE: the file is read as bytes, so a line ending written as CR LF leaves its CR here.
      if (newline > line && newline[-1] == '\r') --newline;
      *newline = '\0';
    }
    // Cut a name too long for its 256 bytes with the two quotes, never overflow it.
    std::snprintf(s.names[count], kLevelNameBytes, "\"%.*s\"", kLevelNameBytes - 3, I18nText(line));
    s.haveName[count] = true;
    ++count;
  }
  std::fclose(file);
}

const char* ProgressLevelName(int index) {
  ProgressModuleState& s = State();
  if (index < 0 || index >= kLevelNameCount || !s.haveName[index]) return nullptr;
  return s.names[index];
}

void ProgressFreeLevelNames() {
  ProgressModuleState& s = State();
  for (int i = 0; i < kLevelNameCount; ++i) {
    s.haveName[i] = false;
    s.names[i][0] = '\0';
  }
}

bool ProgressSave(bool customCursor, bool music, bool rendererD3d, bool windowed) {
  ProgressModuleState& s = State();
  s.record.customCursor = customCursor ? 1 : 0;
  s.record.music = music ? 1 : 0;
  s.record.renderer = rendererD3d ? 1 : 0;
  s.record.windowed = windowed ? 1 : 0;
  uint8_t bytes[388];
  ProgressRecordEncode(s.record, bytes);
  // NOTE: a save that cannot be written is told to the player once (UserFileSave), not skipped
  // in silence: otherwise every later start comes up with old settings and no progress.
  bool ok = UserFileSave(DataPath("resources/gamestate.dat").c_str(), bytes, sizeof bytes);
  if (s.highScoresChanged) {
    uint8_t scoreBytes[584];
    EncodeWords(reinterpret_cast<const int32_t*>(&s.highScores), 146, scoreBytes);
    ok = UserFileSave(DataPath("resources/hiscoreuser.dat").c_str(), scoreBytes,
                      sizeof scoreBytes) && ok;
  }
  return ok;
}
