// Replays: the reader and writer, the game's recorder and the player that plays one through the
// rules engine. Depends on: game/rules_engine, game/rules, game/board, game/moves (the held line's
// offsets at a let-go), game/progress (the record's bonus and furthest level), game/screen_ids,
// app/screen.h (result pages), platform/clock.h, platform/files.h, platform/user_files.h.
#include "game/replay.h"

#include <sys/stat.h>  // mkdir
#include <time.h>      // localtime_r
#include <unistd.h>    // getpid

#include <algorithm>  // std::sort
#include <cerrno>
#include <cstdio>
#include <cstdlib>  // strtoll
#include <cstring>
#include <sstream>

#include "app/engine.h"
#include "game/board.h"
#include "game/daily.h"
#include "game/gravity.h"
#include "game/moves.h"
#include "game/player_help.h"
#include "game/progress.h"
#include "game/result_screens.h"
#include "game/rules.h"
#include "game/score_tables.h"
#include "game/screen_ids.h"

namespace {
// NOTE: the player's folder keeps this many replays of games that are not daily boards; the
// oldest go first. Daily replays are all kept.
const size_t kKeptReplays = 100;

// One recording from ReplayRecordBegin to ReplayRecordEnd. `enabled` outlives the games, while
// `recording` is cleared by the end, an abandon, switching off or the frame limit. `frame` numbers
// the frame about to be noted, from 0, so at the end it is also the count of frames.
struct RecorderState {
  bool enabled = false;
  bool recording = false;
  Replay replay;
  uint32_t frame = 0;
  uint32_t lastClock = 0;
  bool coveredOpen = false;
  uint32_t coveredFrom = 0;
  // The line the player holds and the frame the hold began.
  uint32_t holdAxis = MOVE_NONE;
  int holdLine = -1;
  uint32_t holdFrom = 0;
  // The path of the last replay written in full; a failed write leaves it as it was.
  std::string lastWritten;
};

struct ReplayModuleState {
  RecorderState recorder;
  std::string gameVersion = "0";
};

ReplayModuleState& State() {
  static ReplayModuleState state;
  return state;
}

// Turns the timer's rate back into the difficulty 0..2 that ReplayParse accepts. Both limits are
// strict: a rate of exactly 5.0 gives 1, and exactly 3.0 gives 0.
int DifficultyOfRate(float rate) {
  if (rate > 5.0f) return 2;
  if (rate > 3.0f) return 1;
  return 0;
}

// The line a let-go of this frame turns, as the board's let-go picks it: the first column, then
// the first row, pulled past the threshold.
bool TurnOfLetGo(uint32_t* axis, int* line, int* direction) {
  const CBoard& board = BoardGet();
  // The threshold itself does not turn a line: with a threshold of 10, offsets 10 and -10 stay, 11
  // turns by +1 and -11 by -1.
  const int32_t t = board.moveThreshold;
  for (int i = 0; i < board.columns; ++i) {
    const int32_t offset = board.columnOffsets[i];
    if (offset > t || offset < -t) {
      *axis = MOVE_COLUMN;
      *line = i;
      *direction = offset > t ? 1 : -1;
      return true;
    }
  }
  for (int j = 0; j < board.rows; ++j) {
    const int32_t offset = board.rowOffsets[j];
    if (offset > t || offset < -t) {
      *axis = MOVE_ROW;
      *line = j;
      *direction = offset > t ? 1 : -1;
      return true;
    }
  }
  // No line is far enough: the three outputs keep what the caller put in them.
  return false;
}

// Run-length coding of the frame times: a frame like the one before it raises that entry's count.
// Frames of 16/16, 16/16 and 17/17 ms become two entries with counts 2 and 1. The counts must add
// up to the frames recorded, which ReplayParse checks.
void AddTime(Replay* replay, uint32_t frameMs, uint32_t clockMs) {
  if (!replay->times.empty()) {
    ReplayTime& last = replay->times.back();
    if (last.frameMs == frameMs && last.clockMs == clockMs) {
      ++last.count;
      return;
    }
  }
  replay->times.push_back(ReplayTime{frameMs, clockMs, 1});
}

// --- the reader ---

// Splits a line into words; false when it has more than `most`.
bool Words(const std::string& line, std::vector<std::string>* words, size_t most) {
  // Spaces and tabs both part words. With `most` 6 a seventh word gives false, and the first six
  // are left in the list.
  words->clear();
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    if (words->size() == most) return false;
    words->push_back(word);
  }
  return true;
}

bool Number(const std::string& word, long long low, long long high, long long* value) {
  if (word.empty() || word.size() > 20) return false;
  size_t start = (word[0] == '+' || word[0] == '-') ? 1 : 0;
  if (start == word.size()) return false;
  // Every character after the sign is checked first, because strtoll by itself skips leading
  // blanks and stops quietly at the first character that is no digit.
  for (size_t i = start; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
  }
  // strtoll reports a number beyond 64 bits through errno and does not clear it on success, so it
  // is zeroed first. Twenty nines pass the length test and are caught this way.
  errno = 0;
  char* end = nullptr;
  long long parsed = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// A printable word of at most 32 characters (a version).
bool PlainWord(const std::string& word) {
  if (word.empty() || word.size() > 32) return false;
  for (char c : word) {
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below the
    // space, as positive ones above the tilde.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// --- the player ---

CScreen* StandInScreen(int id) {
  (void)id;
  // Any id gets a bare screen: playback needs just to see that a page was opened and which id it
  // has, not the page itself.
  return new CScreen();
}

// The replay ReplayPlay plays (its on-top query reads it).
ReplayCursor g_player;

// Stands in for the live question whether the game is on top: no page has been opened by the
// playback, and the frame was not covered when it was recorded.
bool OnTopInReplay() { return ScreenCount() == 0 && !ReplayFrameCovered(g_player); }
}  // namespace

// Reads line by line into a local replay and copies it to *out as the last step, so a text that is
// refused leaves *out untouched. The header comes first and the end line last; the lines between
// may mix, but time, covered, move and help entries each keep their own order. A repeated single
// value, such as level, takes the last one given.
bool ReplayParse(const std::string& text, Replay* out, std::string* error) {
  Replay replay;
  // Emptied so that the check after the loop can tell a text without a game line.
  replay.gameVersion.clear();
  if (text.size() > kReplayMostBytes) {
    *error = "the file is far larger than a replay";
    return false;
  }
  bool sawHeader = false, sawEnd = false, sawType = false;
  size_t lineNumber = 0;
  size_t start = 0;
  std::vector<std::string> w;
  uint64_t framesCounted = 0;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed is still read; `start` then lands past the text and ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Comments are checked too, since this comes before they are skipped. A tab passes because it
    // parts words.
    for (char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return fail("a control character");
    }
    if (line.empty() || line[0] == '#') continue;
    if (!Words(line, &w, 6)) return fail("too many words");
    if (w.empty()) continue;
    const std::string& key = w[0];
    long long a = 0, b = 0, c = 0;
    if (!sawHeader) {
      if (key != "tumbrix-replay" || w.size() != 2) return fail("not a replay");
      if (!Number(w[1], 0, 1000000, &a) || a != kReplayFormat) {
        return fail("a replay format this game does not read");
      }
      sawHeader = true;
      continue;
    }
    if (sawEnd) return fail("text after the end");
    // Each branch tests the key, the number of words and the ranges together, and fills a, b and c
    // on the way. A known key with a bad value therefore matches no branch and ends in the last
    // else: "level 36" is reported as a line that cannot be read.
    if (key == "game" && w.size() == 2 && PlainWord(w[1])) {
      replay.gameVersion = w[1];
    } else if (key == "rules" && w.size() == 2 && Number(w[1], 0, 1000000, &a)) {
      replay.rules = static_cast<int>(a);
    } else if (key == "type" && w.size() == 2 && Number(w[1], 0, 7, &a)) {
      replay.type = static_cast<uint32_t>(a);
      sawType = true;
    } else if (key == "level" && w.size() == 2 && Number(w[1], 0, 35, &a)) {
      replay.level = static_cast<int>(a);
    } else if (key == "difficulty" && w.size() == 2 && Number(w[1], 0, 2, &a)) {
      replay.difficulty = static_cast<int>(a);
    } else if (key == "seed" && w.size() == 2 && Number(w[1], 0, 4294967295LL, &a)) {
      replay.hasSeed = true;
      replay.seed = static_cast<uint32_t>(a);
    } else if (key == "gravity_tiles" && w.size() == 2 && Number(w[1], 0, 1, &a)) {
      replay.gravityTiles = a != 0;
    } else if (key == "date" && w.size() == 2 && DailyDateValid(w[1].c_str())) {
      replay.date = w[1];
    } else if (key == "daily" && w.size() == 2 && Number(w[1], 0, 1, &a)) {
      replay.daily = a != 0;
    } else if (key == "time" && w.size() == 4 && Number(w[1], 0, 100000, &a) &&
               Number(w[2], 0, 100000, &b) && Number(w[3], 1, kReplayMostFrames, &c)) {
      // Checked after every entry, so the 64-bit sum cannot run away however many entries follow.
      framesCounted += static_cast<uint64_t>(c);
      if (framesCounted > kReplayMostFrames) return fail("more frames than a replay holds");
      replay.times.push_back(ReplayTime{static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                        static_cast<uint32_t>(c)});
    } else if (key == "covered" && w.size() == 3 && Number(w[1], 0, kReplayMostFrames, &a) &&
               Number(w[2], 0, kReplayMostFrames, &b) && a < b) {
      // The end of a range is exclusive, so the next may begin on it: after "10 20", "20 30" is
      // accepted and "19 30" is not. The cursor walks the ranges forward once and depends on this
      // order.
      if (!replay.covered.empty() && static_cast<uint32_t>(a) < replay.covered.back().second) {
        return fail("covered frames out of order");
      }
      replay.covered.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    } else if (key == "move" && w.size() == 6 && Number(w[1], 0, kReplayMostFrames, &a) &&
               Number(w[2], 0, kReplayMostFrames, &b) && a < b &&
               (w[3] == "row" || w[3] == "column") && Number(w[4], 0, 15, &c) &&
               (w[5] == "+1" || w[5] == "-1")) {
      // A press has to come after the last let-go, because playback needs that let-go frame with
      // nothing held. After a move "5 9", a press at 9 is refused and one at 10 is accepted.
      if (!replay.moves.empty() && static_cast<uint32_t>(a) <= replay.moves.back().letGo) {
        return fail("moves out of order");
      }
      replay.moves.push_back(ReplayMove{static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                        w[3] == "row" ? MOVE_ROW : MOVE_COLUMN,
                                        static_cast<int>(c), w[5] == "+1" ? 1 : -1});
    } else if ((key == "hint" || key == "undo") && w.size() == 2 &&
               Number(w[1], 0, kReplayMostFrames, &a)) {
      // Equal frames are allowed: several requests on one frame are made in the order of their
      // lines.
      if (!replay.help.empty() && static_cast<uint32_t>(a) < replay.help.back().first) {
        return fail("help out of order");
      }
      // Requests take up no frames, so the frame limit does not bound them; this count does.
      if (replay.help.size() >= 1000000) return fail("more help than a game holds");
      replay.help.emplace_back(static_cast<uint32_t>(a), key == "hint" ? 'h' : 'u');
    } else if (key == "end" && w.size() == 3 && Number(w[1], 0, kReplayMostFrames, &a) &&
               Number(w[2], -2147483647LL - 1, 2147483647LL, &b)) {
      replay.frames = static_cast<uint32_t>(a);
      replay.score = static_cast<int32_t>(b);
      sawEnd = true;
    } else {
      return fail("cannot read \"" + key + "\" here");
    }
  }
  if (!sawHeader) {
    *error = "not a replay (empty)";
    return false;
  }
  if (!sawEnd || !sawType || replay.gameVersion.empty()) {
    *error = "the replay is cut short (no end line)";
    return false;
  }
  // The time entries drive the playback, so they have to agree with the end line: counts of 100
  // and 20 need an end of 120.
  if (framesCounted != replay.frames) {
    *error = "the frame times do not cover the game's frames";
    return false;
  }
  // Looking at the last move is enough, as the moves are in order. Its let-go must itself be a
  // played frame: with 120 frames, 119 is the latest.
  if (!replay.moves.empty() && replay.moves.back().letGo >= replay.frames) {
    *error = "a move after the end of the game";
    return false;
  }
  *out = replay;
  return true;
}

// The counterpart of ReplayParse. Seed and date are left out when there is none, as an empty value
// would be refused on reading, and the end line has to stay last because no other entry may follow
// it.
std::string ReplayText(const Replay& replay) {
  std::string out = "tumbrix-replay " + std::to_string(kReplayFormat) + "\n";
  out += "game " + replay.gameVersion + "\n";
  out += "rules " + std::to_string(replay.rules) + "\n";
  out += "type " + std::to_string(replay.type) + "\n";
  out += "level " + std::to_string(replay.level) + "\n";
  out += "difficulty " + std::to_string(replay.difficulty) + "\n";
  if (replay.hasSeed) out += "seed " + std::to_string(replay.seed) + "\n";
  out += std::string("gravity_tiles ") + (replay.gravityTiles ? "1" : "0") + "\n";
  if (!replay.date.empty()) out += "date " + replay.date + "\n";
  out += std::string("daily ") + (replay.daily ? "1" : "0") + "\n";
  for (const ReplayTime& time : replay.times) {
    out += "time " + std::to_string(time.frameMs) + " " + std::to_string(time.clockMs) + " " +
           std::to_string(time.count) + "\n";
  }
  for (const auto& range : replay.covered) {
    out += "covered " + std::to_string(range.first) + " " + std::to_string(range.second) + "\n";
  }
  for (const ReplayMove& move : replay.moves) {
    out += "move " + std::to_string(move.press) + " " + std::to_string(move.letGo) + " " +
           (move.axis == MOVE_ROW ? "row " : "column ") + std::to_string(move.line) + " " +
           (move.direction > 0 ? "+1" : "-1") + "\n";
  }
  for (const auto& asked : replay.help) {
    out += std::string(asked.second == 'h' ? "hint " : "undo ") + std::to_string(asked.first) + "\n";
  }
  out += "end " + std::to_string(replay.frames) + " " + std::to_string(replay.score) + "\n";
  return out;
}

void ReplaySetGameVersion(const char* version) {
  // Null and empty both become "0": a game line without a word could not be read back. For the
  // same reason a version must be one printable word of at most 32 characters.
  State().gameVersion = version != nullptr && *version ? version : "0";
}
const char* ReplayGameVersion() { return State().gameVersion.c_str(); }

// --- the recorder ---

void ReplayRecordEnable(bool on) {
  // Switching off also drops a recording under way without writing it. Switching on starts nothing
  // until the next ReplayRecordBegin.
  RecorderState& r = State().recorder;
  r.enabled = on;
  if (!on) r.recording = false;
}

bool ReplayRecording() { return State().recorder.recording; }
const std::string& ReplayLastWritten() { return State().recorder.lastWritten; }

// Call it once the game's type, level, timer rate and random seed are settled, since it copies
// them here. A call during a recording throws that one away and starts again.
void ReplayRecordBegin() {
  RecorderState& r = State().recorder;
  if (!r.enabled) return;
  const GameState& game = GameGet();
  r.replay = Replay{};
  r.replay.gameVersion = State().gameVersion;
  r.replay.type = game.type & 7;
  r.replay.level = GameHasTarget() && game.level >= 0 && game.level < 36 ? game.level : 0;
  r.replay.difficulty = DifficultyOfRate(game.timerRate);
  uint32_t seed = 0;
  if (!GameHasTarget() && RandomBoardSeed(&seed)) {
    r.replay.hasSeed = true;
    r.replay.seed = seed;
  }
  r.replay.gravityTiles = ProgressRecord().bonusGravity != 0;
  r.replay.date = ScoresToday();
  r.frame = 0;
  // The first frame's clock step is measured from here.
  r.lastClock = ClockNowMs();
  r.coveredOpen = false;
  r.holdAxis = MOVE_NONE;
  r.holdLine = -1;
  r.recording = true;
}

// Has to follow ReplayRecordBegin, which resets the replay and puts in today's date. The date
// given here replaces it and later names the file.
void ReplayRecordMarkDaily(const char* date) {
  RecorderState& r = State().recorder;
  if (!r.recording) return;
  r.replay.daily = true;
  r.replay.date = date;
}

// Notes the request under the number of the next frame to be recorded; ReplayStepFrame makes it
// again just before it runs that frame. Letters other than h and u are ignored.
void ReplayRecordHelp(char what) {
  RecorderState& r = State().recorder;
  if (!r.recording || (what != 'h' && what != 'u')) return;
  r.replay.help.emplace_back(r.frame, what);
}

// Adds one frame: its times, whether a page covered it, and a move when a let-go turns a line. It
// looks at the offsets as they stand before that let-go is carried out, because they tell which
// line turns and which way.
void ReplayRecordFrame(const BoardInput& input, uint32_t frameMs, bool onTop) {
  RecorderState& r = State().recorder;
  if (!r.recording) return;
  // Too long a game is given up, not cut: ReplayRecordEnd then finds no recording and writes no
  // file.
  if (r.frame >= kReplayMostFrames) {
    r.recording = false;
    return;
  }
  const uint32_t now = ClockNowMs();
  // Unsigned subtraction keeps the step right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10
  // is 32 ms.
  AddTime(&r.replay, frameMs, now - r.lastClock);
  r.lastClock = now;
  // A range opens at the first covered frame and closes at the first one back on top: frames 10,
  // 11 and 12 covered give 10 to 13.
  if (!onTop && !r.coveredOpen) {
    r.coveredOpen = true;
    r.coveredFrom = r.frame;
  } else if (onTop && r.coveredOpen) {
    r.coveredOpen = false;
    r.replay.covered.emplace_back(r.coveredFrom, r.frame);
  }
  // NOTE: while tiles are dying the board takes no input: a line held before keeps its offset
  // and turns at the first let-go after, so the hold is still the one that began before.
  if (BoardGet().dying) {
    // The frame's time is already noted above, so it has to be counted as well, or the times and
    // the end line would disagree.
    ++r.frame;
    return;
  }
  // What the board gets this frame: under a page, or on the idle board, a let-go.
  const bool held = onTop && !GameGet().idle && input.held;
  // A press that has not picked a line yet is neither a hold nor a let-go: it goes through neither
  // branch below and leaves the noted hold alone.
  const bool lineHeld = held && (input.axis == MOVE_ROW || input.axis == MOVE_COLUMN) &&
                        input.line >= 0;
  if (lineHeld) {
    // The start is set anew just when another line is taken; holding the same line on keeps its
    // first frame.
    if (r.holdAxis != input.axis || r.holdLine != input.line) {
      r.holdAxis = input.axis;
      r.holdLine = input.line;
      r.holdFrom = r.frame;
    }
  } else if (!held) {
    uint32_t axis = MOVE_NONE;
    int line = -1, direction = 0;
    if (TurnOfLetGo(&axis, &line, &direction)) {
      // NOTE: the hold is replayed a whole tile that way from its first frame; what counts is
      // the line past its threshold at the let-go, as here.
      uint32_t press = r.holdAxis == axis && r.holdLine == line ? r.holdFrom : r.frame - 1;
      // On frame 0 there is no earlier frame, and the subtraction above would wrap. A press of 0
      // is not before the let-go, so no move is noted.
      if (r.frame == 0) press = 0;
      // Keeps the order ReplayParse asks for. With the last let-go at 40, a hold noted from 38 and
      // let go at 50 is written as 41 to 50.
      if (!r.replay.moves.empty() && press <= r.replay.moves.back().letGo) {
        press = r.replay.moves.back().letGo + 1;
      }
      if (press < r.frame) r.replay.moves.push_back(ReplayMove{press, r.frame, axis, line, direction});
    }
    r.holdAxis = MOVE_NONE;
    r.holdLine = -1;
  }
  ++r.frame;
}

std::string ReplayFolder() {
  std::string folder;
  if (UserFilesPerUser(USER_FILE_SAVE)) {
    folder = UserFilesFolder(USER_FILE_SAVE);
    if (folder.empty()) return std::string();
    folder += "/replays";
  } else {
    folder = std::string(GameDataFolder()) + "replays";
  }
  // A folder that already exists is fine. mkdir makes just the last part of the path, so the
  // folder above must be there; on any other failure the empty result tells the caller not to
  // write.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return folder;
}

namespace {
// Keeps the newest kKeptReplays of the replays that are not daily boards.
void PruneReplays(const std::string& folder) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : FolderList(folder.c_str())) {
    const std::string& name = entry.name;
    if (name.size() > 4 && name.compare(0, 5, "game-") == 0 &&
        name.compare(name.size() - 4, 4, ".txt") == 0) {
      names.push_back(name);
    }
  }
  if (names.size() <= kKeptReplays) return;
  std::sort(names.begin(), names.end());  // the names begin with the date and time
  // Written as a sum so that nothing is subtracted from an unsigned size: with 103 names, i runs
  // over 0, 1 and 2, the three oldest.
  for (size_t i = 0; i + kKeptReplays < names.size(); ++i) {
    std::remove((folder + "/" + names[i]).c_str());
  }
  FolderListForgetAll();
}

std::string ReplayFileName(const Replay& replay) {
  time_t now = time(nullptr);
  struct tm local;
  char stamp[32] = "0";
  if (localtime_r(&now, &local) != nullptr) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A daily name holds the date alone, so a later try of the same board meets the existing file
  // and ReplayRecordEnd can number it.
  if (replay.daily) return "daily-" + replay.date + ".txt";
  // The process id and this running number keep apart games that end within the same second.
  static unsigned serial = 0;
  char name[128];
  std::snprintf(name, sizeof name, "game-%s-%ld-%u-t%u.txt", stamp, static_cast<long>(getpid()),
                serial++ % 1000, replay.type);
  return name;
}
}  // namespace

std::string ReplayRecordAfterFrame(bool resultShown) {
  if (!resultShown) return std::string();
  // May be called after every frame: the first call with a result page ends the recording, and
  // later ones find none and return an empty path.
  return ReplayRecordEnd(GameGet().score);
}

// Closes the recording and writes it, returning the path, or an empty string when nothing was
// recorded or written. `recording` is cleared first, so a failed write is not tried again. Older
// replays are pruned after the write, so the new file counts among those kept.
std::string ReplayRecordEnd(int32_t score) {
  RecorderState& r = State().recorder;
  if (!r.recording) return std::string();
  r.recording = false;
  // A page still open at the end covers every frame up to the last; `frame` is already one past
  // it, as an exclusive end needs.
  if (r.coveredOpen) r.replay.covered.emplace_back(r.coveredFrom, r.frame);
  r.replay.frames = r.frame;
  r.replay.score = score;
  const std::string folder = ReplayFolder();
  if (folder.empty()) return std::string();
  std::string path = folder + "/" + ReplayFileName(r.replay);
  // NOTE: a daily board's replay is its first, scored try: later tries keep it.
  // NOTE: a short name, so that the result page shows it whole: the try's number.
  for (int attempt = 2; r.replay.daily && FileExists(path.c_str()) && attempt < 100000; ++attempt) {
    path = folder + "/daily-" + r.replay.date + "-try" + std::to_string(attempt) + ".txt";
  }
  const std::string text = ReplayText(r.replay);
  if (!FileWriteAtomic(path.c_str(), text.data(), text.size())) return std::string();
  FolderListForgetAll();
  PruneReplays(folder);
  r.lastWritten = path;
  return path;
}

void ReplayRecordAbandon() { State().recorder.recording = false; }

// --- the player ---

bool ReplayFrameCovered(const ReplayCursor& cursor) {
  if (cursor.replay == nullptr) return false;
  // NOTE: the ranges are in order and apart; the step keeps nextCovered at the first that has
  // not ended, so a frame looks at one or two of them, not at all.
  const auto& covered = cursor.replay->covered;
  size_t at = cursor.nextCovered;
  while (at < covered.size() && covered[at].second <= cursor.frame) ++at;
  return at < covered.size() && cursor.frame >= covered[at].first;
}

// The time entries decide the end, not the replay's `frames`; ReplayParse has made sure that the
// two agree.
bool ReplayCursorAtEnd(const ReplayCursor& cursor) {
  return cursor.replay == nullptr || cursor.time >= cursor.replay->times.size();
}

uint32_t ReplayCursorClockMs(const ReplayCursor& cursor) {
  return ReplayCursorAtEnd(cursor) ? 0 : cursor.replay->times[cursor.time].clockMs;
}

bool ReplayCursorBeforeMove(const ReplayCursor& cursor) {
  if (cursor.replay == nullptr) return false;
  // nextMove stays on a move until its let-go has passed, so its press may lie behind the cursor.
  // Such a move is stepped over, and the search stops at the first press still to come.
  for (size_t i = cursor.nextMove; i < cursor.replay->moves.size(); ++i) {
    if (cursor.replay->moves[i].press == cursor.frame) return true;
    if (cursor.replay->moves[i].press > cursor.frame) return false;
  }
  return false;
}

// Sets up the recorded game from scratch, in the order a live start takes. It replaces the game
// state, the rules' state and the progress record in memory, and does not put them back. The
// caller must have `onTop` ready to answer, since frames ask it from here on.
bool ReplayDeal(const Replay& replay, GameOnTopQuery onTop, std::string* error) {
  // NOTE: the seed tables are filled from the generator's start as the game screen fills them.
  SeedTablesFill();
  ProgressLoadSettings(true);
  GameStateRecord& record = ProgressRecord();
  record.bonusGravity = replay.gravityTiles ? 1 : 0;
  GameGet() = GameState{};
  GameGet().timer = 1.0f;
  GameGet().timerRate = 2.0f;
  GameGet().retries = 2;
  RulesReset();
  const uint32_t type = replay.type & 7;
  StartGame(type, false);
  if (GameHasTarget()) {
    record.furthestLevel[GameCombination()] = -1;  // the level asked for is the level played
    ChooseDifficulty(replay.difficulty);
    LoadLevel(replay.level);
    // A prepared level leaves nothing to fill, so a fill count here means that no level was
    // loaded.
    if (BoardGet().fillCount != 0) {
      *error = "the level's file is missing from the game folder";
      return false;
    }
    // The frame behind the level start card computes the target; its Start begins the play.
    GameSetOnTopQuery([] { return false; });
    RulesFrame(BoardInput{}, 16);
    GameSetOnTopQuery(onTop);
    RulesStartLevel();
  } else {
    // NOTE: the board comes from the replay's seed whatever seeds the run's own random boards
    // would take (a live run's fresh seed, --seed).
    RandomBoardsSeedFrom(replay.seed);
    GameSrand(replay.seed);
    // Types 0 and 1 take the seed and load the board directly; the recorded difficulty plays no
    // part in them.
    if (type == 0 || type == 1) {
      RandomBoardSeedTake();
      LoadLevel(0);
    } else {
      ChooseDifficulty(replay.difficulty);
    }
  }
  // Drops undo steps of an earlier game, which a recorded undo could otherwise bring back.
  HelpNewGame();
  return true;
}

// Runs one recorded frame: input, then help requests, then the clock, then the rules between the
// two help calls. False means that the times are used up and nothing was run.
bool ReplayStepFrame(ReplayCursor* cursor) {
  if (ReplayCursorAtEnd(*cursor)) return false;
  const Replay& replay = *cursor->replay;
  const ReplayTime& time = replay.times[cursor->time];
  BoardInput input;
  while (cursor->nextMove < replay.moves.size() &&
         replay.moves[cursor->nextMove].letGo < cursor->frame) {
    ++cursor->nextMove;
  }
  if (cursor->nextMove < replay.moves.size()) {
    const ReplayMove& move = replay.moves[cursor->nextMove];
    // With press 41 and let-go 50 the line is held on frames 41 to 49. Frame 50 gets the empty
    // input, which is the let-go, and the move is passed at 51.
    if (cursor->frame >= move.press && cursor->frame < move.letGo) {
      input.held = true;
      input.axis = move.axis;
      input.line = move.line;
      input.pull = PULL_SET;
      input.offset = move.direction * BoardGet().tileSize;
    }
  }
  while (cursor->nextCovered < replay.covered.size() &&
         replay.covered[cursor->nextCovered].second <= cursor->frame) {
    ++cursor->nextCovered;
  }
  for (; cursor->nextHelp < replay.help.size() &&
         replay.help[cursor->nextHelp].first <= cursor->frame;
       ++cursor->nextHelp) {
    // A request whose frame has gone by is skipped, not made late.
    if (replay.help[cursor->nextHelp].first != cursor->frame) continue;
    if (replay.help[cursor->nextHelp].second == 'h') {
      HelpRequestHint();
    } else {
      HelpRequestUndo();
    }
  }
  // NOTE: a game's clock is far past 0 when it begins (the title alone shows for seconds); the
  // fill's first batch waits for a clock past 0.
  if (cursor->frame == 0) cursor->clockMs = 1000000;
  cursor->clockMs += time.clockMs;
  // The fill runs on the recorded clock, so its timing does not depend on how fast this machine
  // plays the frames. The call after the frame gives the clock back.
  FillClockOwn(true, cursor->clockMs);
  // Asked once before the frame, because the frame may open a page and both help calls have to get
  // the same answer.
  const bool playing = GameScreenOnTop() && !GameGet().idle;
  HelpFrameBegin(playing);
  RulesFrame(input, time.frameMs);
  HelpFrameEnd(time.frameMs, playing);
  FillClockOwn(false, 0);
  ++cursor->frame;
  if (++cursor->inTime >= time.count) {
    cursor->inTime = 0;
    ++cursor->time;
  }
  return true;
}

int32_t ReplayFinalScore(bool completed) {
  int32_t score = GameGet().score;
  // A timed board played to its end earns the result page's bonus for the time it took.
  if (completed && GameIsTimed()) {
    // Added in 64 bits and capped, so a score near the limit stays at 2147483647 and does not wrap
    // to a negative one.
    const int64_t total = static_cast<int64_t>(score) + ResultTimeBonus(GameGet().playTime);
    score = total > 2147483647 ? 2147483647 : static_cast<int32_t>(total);
  }
  return score;
}

// Plays a whole replay in the game's own global state. A recording under way is dropped, and all
// screens are destroyed before and after. The recorder's switch is restored, but the on-top query
// and screen factory end as null, so a caller with its own has to set them again.
bool ReplayPlay(const Replay& replay, int32_t* score, std::string* error) {
  const bool enabled = State().recorder.enabled;
  ReplayRecordEnable(false);
  ScreenDestroyAll();
  ScreenSetFactory(StandInScreen);
  g_player = ReplayCursor{};
  // Set before the deal, since OnTopInReplay reads this cursor; it is cleared below so that no
  // pointer to the caller's replay remains.
  g_player.replay = &replay;
  GameSetOnTopQuery(OnTopInReplay);
  const bool ok = ReplayDeal(replay, OnTopInReplay, error);
  if (ok) {
    // Ends at the first page the rules open or when the times run out. The score is worked out
    // before the screens are destroyed, as the page's id decides about the time bonus.
    while (ScreenCount() == 0 && ReplayStepFrame(&g_player)) {
    }
    *score = ReplayFinalScore(ScreenCount() > 0 && ScreenCurrentId() == SCREEN_COMPLETED);
  }
  GameSetOnTopQuery(nullptr);
  ScreenDestroyAll();
  ScreenSetFactory(nullptr);
  g_player = ReplayCursor{};
  ReplayRecordEnable(enabled);
  return ok;
}

bool ReplayLoadFile(const char* path, Replay* replay) {
  std::vector<uint8_t> bytes;
  int error = 0;
  const FileReadResult read = FileReadRegular(path, bytes, &error, kReplayMostBytes);
  if (read != FILE_READ_OK) {
    std::fprintf(stderr, "replay %s: cannot be read (%s)\n", path,
                 read == FILE_READ_MISSING ? "no such file" : "not a readable file of a replay's size");
    return false;
  }
  std::string problem;
  if (!ReplayParse(std::string(bytes.begin(), bytes.end()), replay, &problem)) {
    std::fprintf(stderr, "replay %s: damaged, %s\n", path, problem.c_str());
    return false;
  }
  // Checked after parsing, so *replay is already filled when this returns false.
  if (replay->rules != kReplayRulesVersion) {
    std::fprintf(stderr,
                 "replay %s: made by version %s with rules %d; this is version %s with rules %d, "
                 "which would play it differently\n",
                 path, replay->gameVersion.c_str(), replay->rules, ReplayGameVersion(),
                 kReplayRulesVersion);
    return false;
  }
  return true;
}

int ReplayVerifyFile(const char* path) {
  Replay replay;
  if (!ReplayLoadFile(path, &replay)) return 1;
  std::string problem;
  int32_t score = 0;
  if (!ReplayPlay(replay, &score, &problem)) {
    std::fprintf(stderr, "replay %s: %s\n", path, problem.c_str());
    return 1;
  }
  // The final score is the one result compared; equal scores pass.
  if (score != replay.score) {
    std::fprintf(stderr,
                 "replay %s: its moves score %d, the file says %d: not a true record of this "
                 "game\n",
                 path, score, replay.score);
    return 1;
  }
  std::printf("replay %s: verified, %d points in %u frames\n", path, score, replay.frames);
  return 0;
}
