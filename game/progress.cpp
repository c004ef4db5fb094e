// Saved progress, settings, high scores and level names.
// Depends on: platform/files.h (reads, temporaries), platform/user_files.h (where the saves
// live), platform/log.h (the notice of an unreadable save), game/board.h (data folder).
#include "game/progress.h"

#include <cerrno>   // errno
#include <cstdio>   // snprintf, rename
#include <cstring>  // strchr, strlen, strerror
#include <string>
#include <vector>

#include "app/engine.h"

#include "game/board.h"
#include "game/rules.h"

namespace {
struct ProgressModuleState {
  GameStateRecord record{};
  HighScoreTables highScores{};
  bool firstRun = false;
  bool highScoresChanged = false;
  // A saved file that is there but cannot be read: nothing is written this run, so that it
  // is never replaced by a record that does not hold its progress.
  bool saveBlocked = false;
  std::string saveProblem;
  bool saveProblemReported = false;
  ProgressSaveStepHook saveStepHook = nullptr;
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
// The folder the saves are written into ("" when the player's folder has no place).
std::string SaveFolder() {
  if (UserFilesPerUser(USER_FILE_SAVE)) return UserFilesFolder(USER_FILE_SAVE);
  return DataPath("resources");
}

const char* const kRecordName = "gamestate.dat";
const char* const kScoresName = "hiscoreuser.dat";
constexpr int64_t kRecordBytes = 388;
constexpr int64_t kScoresBytes = 584;
constexpr size_t kLevelNamesLimit = 64u << 10;

// The next line of bytes as fgets gives it: at most capacity - 1 bytes up to and with its line
// feed, ended by a 0; false at the end.
bool NextLine(const std::vector<uint8_t>& bytes, size_t* at, char* line, size_t capacity) {
  if (*at >= bytes.size()) return false;
  size_t count = 0;
  while (count + 1 < capacity && *at < bytes.size()) {
    char c = static_cast<char>(bytes[(*at)++]);
    line[count++] = c;
    if (c == '\n') break;
  }
  line[count] = '\0';
  return true;
}

// Reads one saved file, no more of it than its record holds (a longer file is read as that
// record: FILE_READ_OK); one that is there and cannot be read blocks every save of the run.
FileReadResult ReadSave(const char* name, std::vector<uint8_t>& bytes, int64_t recordBytes) {
  ProgressModuleState& s = State();
  std::string path = SaveReadPath((std::string("resources/") + name).c_str());
  int error = 0;
  FileReadResult result =
      FileReadRegular(path.c_str(), bytes, &error, static_cast<size_t>(recordBytes));
  if (result == FILE_READ_LONG) result = FILE_READ_OK;
  if (result == FILE_READ_FAILED && !s.saveBlocked) {
    s.saveBlocked = true;
    // The words are put together when told, in the player's language by then.
    s.saveProblem = path + ": " + std::strerror(error) + ".";
  }
  return result;
}

// A save of both files that a kill interrupted, finished or undone. Both are saved as
// temporaries first, then the high scores are renamed into place, then the record (SaveBoth):
// so a record temporary without a high-score temporary of the same process means the high
// scores are already in place, and the record completes the pair. Every other leftover is a
// save that had not begun to land: the files in place are the old pair.
void RecoverInterruptedSave() {
  std::string folder = SaveFolder();
  if (folder.empty()) return;
  std::string base = folder + "/";
  std::vector<StaleTemporary> stale = FileStaleTemporaries(folder.c_str());
  int64_t size = 0, recordTime = 0;
  bool haveRecord = FileStatus((base + kRecordName).c_str(), &size, &recordTime);
  const StaleTemporary* newest = nullptr;
  for (const StaleTemporary& item : stale) {
    if (item.target != kRecordName || !item.regular || item.size != kRecordBytes) continue;
    bool scoresLeft = false;
    for (const StaleTemporary& other : stale) {
      scoresLeft = scoresLeft || (other.target == kScoresName && other.pid == item.pid);
    }
    // NOTE: only a record newer than the one in place: an older leftover (of a program that
    // did not finish it at start-up) must not undo later saves.
    if (scoresLeft || (haveRecord && item.modifiedNs <= recordTime)) continue;
    if (newest == nullptr || item.modifiedNs > newest->modifiedNs) newest = &item;
  }
  if (newest != nullptr &&
      std::rename((base + newest->name).c_str(), (base + kRecordName).c_str()) == 0) {
    DebugLog("an interrupted save was completed from %s", newest->name.c_str());
  }
  // NOTE: record temporaries go first: one left alone by a kill during this clean-up would
  // otherwise read as a pair half landed at the next start.
  for (const StaleTemporary& item : stale) {
    if (item.target == kRecordName) std::remove((base + item.name).c_str());
  }
  FileRemoveStaleTemporaries(folder.c_str());
}

void SaveStep(int step) {
  if (State().saveStepHook != nullptr) State().saveStepHook(step);
}

bool SaveFailed(const std::string& path) {
  int error = errno != 0 ? errno : EIO;
  UserFileReportSaveFailure(path.c_str(), error);
  return false;
}

// Both files of a save, landing together (see RecoverInterruptedSave): both temporaries, then
// the high scores renamed into place, then the record.
bool SaveBoth(const uint8_t* record, const uint8_t* scores) {
  std::string scoresPath = UserFileWritePath(DataPath("resources/hiscoreuser.dat").c_str(),
                                             USER_FILE_SAVE);
  std::string recordPath = UserFileWritePath(DataPath("resources/gamestate.dat").c_str(),
                                             USER_FILE_SAVE);
  if (scoresPath.empty() || recordPath.empty()) {
    std::string folder = UserFilesFolder(USER_FILE_SAVE);
    errno = errno != 0 ? errno : ENOENT;
    return SaveFailed(folder.empty() ? "(no home folder)" : folder);
  }
  errno = 0;
  std::string scoresTemporary, recordTemporary;
  if (!FileWriteTemporary(scoresPath.c_str(), scores, kScoresBytes, &scoresTemporary)) {
    return SaveFailed(scoresPath);
  }
  SaveStep(1);
  if (!FileWriteTemporary(recordPath.c_str(), record, kRecordBytes, &recordTemporary)) {
    int error = errno;
    FileRemoveTemporary(scoresTemporary);
    errno = error;
    return SaveFailed(recordPath);
  }
  SaveStep(2);
  if (!FileCommitTemporary(scoresTemporary, scoresPath.c_str())) {
    int error = errno;
    FileRemoveTemporary(recordTemporary);
    FileRemoveTemporary(scoresTemporary);
    errno = error;
    return SaveFailed(scoresPath);
  }
  SaveStep(3);
  // NOTE: a record that cannot be renamed keeps its temporary: the next start completes the pair.
  if (!FileCommitTemporary(recordTemporary, recordPath.c_str())) return SaveFailed(recordPath);
  SaveStep(4);
  return true;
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
  ProgressFirstRunSettings(record);
}

void ProgressFirstRunSettings(GameStateRecord& record) {
  record.customCursor = 1;
  record.music = 1;
  record.renderer = 1;
  record.reserved = 1;
  record.windowed = 0;
}

void ProgressLoadSettings(bool firstRun) {
  ProgressModuleState& s = State();
  s.firstRun = firstRun;
  s.record = GameStateRecord{};
  s.saveBlocked = false;
  s.saveProblem.clear();
  s.saveProblemReported = false;
  std::vector<uint8_t> bytes, scores;
  // NOTE: both files are tried before anything is written: a high-score file that cannot be
  // read must not be replaced either, and a finished interrupted save must not replace one.
  FileReadResult recordRead = ReadSave(kRecordName, bytes, kRecordBytes);
  ReadSave(kScoresName, scores, kScoresBytes);
  if (!s.saveBlocked) {
    RecoverInterruptedSave();
    recordRead = ReadSave(kRecordName, bytes, kRecordBytes);
  }
  // NOTE: a record missing as a whole (a new game folder, a file removed) would start a returning
  // player full screen under the DirectDraw-style renderer with music and pointer off: such a
  // player gets the first run's settings instead (still no introduction). So does one that is
  // there but cannot be read (it is kept, and this run saves nothing). A short record keeps its
  // missing words 0.
  if (recordRead != FILE_READ_OK || bytes.empty()) {
    ProgressFirstRunDefaults(s.record);
    return;
  }
  ProgressRecordDecode(bytes.data(), bytes.size() < 388 ? bytes.size() : 388, s.record);
  // NOTE: a furthest level outside 0..35 (a damaged file) names no level, yet the difficulty
  // screen starts a target game there: it would be played as level -2 or 100 on a random board.
  // Such a word is read as level 0, where a game of that kind starts anyway.
  for (int32_t& level : s.record.furthestLevel) {
    if (level < 0 || level > 35) level = 0;
  }
  // NOTE: a first run beside a saved game (a new user of a portable copy, a player who removed
  // the first-run marker to see the introduction again) would wipe that game's progress, unlocks
  // and awards with the first save: it keeps them and takes only the first run's display
  // settings.
  if (firstRun) ProgressFirstRunSettings(s.record);
}

bool ProgressIsFirstRun() { return State().firstRun; }
bool ProgressMusicOn() { return State().record.music != 0; }
bool ProgressCustomCursorOn() { return State().record.customCursor != 0; }
bool ProgressRendererIsD3d() { return State().record.renderer != 0; }
bool ProgressWindowed() { return State().record.windowed != 0; }

void ProgressReadHighScores() {
  ProgressModuleState& s = State();
  s.highScores = HighScoreTables{};
  // The first run writes the high scores at its end: the saved ones when there are some.
  if (s.firstRun) s.highScoresChanged = true;
  std::vector<uint8_t> bytes;
  if (ReadSave(kScoresName, bytes, kScoresBytes) != FILE_READ_OK) {
    ProgressReportSaveProblem();  // unreadable since start-up: said now, if not said yet
    return;
  }
  size_t size = bytes.size() < 584 ? bytes.size() : 584;
  DecodeWords(bytes.data(), size, reinterpret_cast<int32_t*>(&s.highScores), 146);
}

void ProgressMarkHighScoresChanged() { State().highScoresChanged = true; }
bool ProgressHighScoresChanged() { return State().highScoresChanged; }

void ProgressReadLevelNames() {
  ProgressModuleState& s = State();
  ProgressFreeLevelNames();
  // NOTE: the names and their comments fit in far less than this; the rest is never read.
  std::vector<uint8_t> bytes;
  if (!FileReadStart(DataPath("resources/levelnames.txt").c_str(), bytes, kLevelNamesLimit)) return;
  char line[1024];
  int count = 0;
  size_t at = 0;
  while (count < kLevelNameCount && NextLine(bytes, &at, line, sizeof line)) {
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
  if (s.saveBlocked) return false;
  if (!s.highScoresChanged) {
    // NOTE: a save that cannot be written is told to the player once (UserFileSave), not
    // skipped in silence: otherwise every later start comes up with old settings and no progress.
    return UserFileSave(DataPath("resources/gamestate.dat").c_str(), bytes, sizeof bytes);
  }
  uint8_t scoreBytes[584];
  EncodeWords(reinterpret_cast<const int32_t*>(&s.highScores), 146, scoreBytes);
  return SaveBoth(bytes, scoreBytes);
}

bool ProgressSaveBlocked() { return State().saveBlocked; }

void ProgressReportSaveProblem() {
  ProgressModuleState& s = State();
  if (!s.saveBlocked || s.saveProblemReported) return;
  s.saveProblemReported = true;
  const std::string text =
      std::string(I18nTextUtf8("Tumbrix 2 cannot read its saved game")) + " " + s.saveProblem + " " +
      I18nTextUtf8("The file is left as it is, and nothing is saved while the game runs this time.");
  NoticeShow("Tumbrix 2", text.c_str());
}

void ProgressSetSaveStepHook(ProgressSaveStepHook hook) { State().saveStepHook = hook; }
