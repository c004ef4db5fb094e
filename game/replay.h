// Replays: a played game kept as the moves of the rules engine (game/rules_engine.h), small enough
// to keep hundreds, exact enough to play again to the same score.
//
// A replay is a text file, one record a line:
//   tumbrix-replay 1            the format (first line)
//   game 2.0.0                  the game's version that played it
//   rules 1                     the rules' version: a replay plays only under the same rules
//   type T                      game type 0..7
//   level L / difficulty D      the prepared level (target games) and the difficulty 0..2
//   seed S                      the random board's seed (random games)
//   gravity_tiles 0|1           whether random fills bring arrow tiles (a bonus option)
//   date YYYY-MM-DD             the day it was played (daily boards: the board's day)
//   daily 0|1                   a daily board
//   time MS CLOCK N             N frames of MS frame milliseconds whose clock went on by CLOCK
//   covered FROM TO             frames FROM..TO-1 had a page over the board (pause, dialogs)
//   move PRESS LETGO row|column LINE +1|-1
//                               the line was held from frame PRESS and let go (turned) at LETGO
//   hint FRAME / undo FRAME     the player asked for a hint or an undo before that frame (both
//                               are served by the player's help as in the game: at rest)
//   end FRAMES SCORE            the game's length in frames and its final score
// Frames count from the first frame of play (after the board began or the level start card's
// Start). `#` starts a comment line.
//
//   ReplayParse / ReplayText     the reader (bounded, every fault a message) and the writer
//   ReplayRecord*                the game's recorder: the game screen's frame feeds it
//   ReplayDeal / ReplayStepFrame the player's parts: the replay's board set up as its game began,
//                                then one recorded frame of the rules at a time (the frame's
//                                input, frame milliseconds and clock as recorded)
//   ReplayPlay                   plays a replay through the rules engine; its final score
//   ReplayLoadFile               reads and checks a replay file, with the messages of --verify
//   ReplayVerifyFile             --replay FILE --verify: 0 when the score holds, 1 otherwise
// Depends on: game/rules_engine.h, game/rules.h (the on-top query).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules.h"
#include "game/rules_engine.h"

// Bump when a change to the rules would play an old replay differently.
constexpr int kReplayRulesVersion = 1;
constexpr int kReplayFormat = 1;
// NOTE: a long relaxed game at 83 frames a second runs a few hundred thousand frames; far more
// than this is no replay of ours.
constexpr uint32_t kReplayMostFrames = 100000000u;
constexpr size_t kReplayMostBytes = 8u << 20;

struct ReplayTime {
  uint32_t frameMs;
  uint32_t clockMs;
  uint32_t count;
};

struct ReplayMove {
  uint32_t press;
  uint32_t letGo;
  uint32_t axis;  // MOVE_ROW or MOVE_COLUMN
  int line;
  int direction;  // +1 right or down, -1 left or up
};

struct Replay {
  std::string gameVersion;
  int rules = kReplayRulesVersion;
  uint32_t type = 0;
  int level = 0;
  int difficulty = 0;
  bool hasSeed = false;
  uint32_t seed = 0;
  bool gravityTiles = false;
  std::string date;
  bool daily = false;
  std::vector<ReplayTime> times;
  std::vector<std::pair<uint32_t, uint32_t>> covered;  // [from, to)
  std::vector<ReplayMove> moves;
  std::vector<std::pair<uint32_t, char>> help;  // frame, 'h' a hint or 'u' an undo asked for
  uint32_t frames = 0;
  int32_t score = 0;
};

// False with a message ("line 7: ...") when the text is no replay or is damaged.
bool ReplayParse(const std::string& text, Replay* replay, std::string* error);
std::string ReplayText(const Replay& replay);

// The version written into replays and compared when one is played (the registered program's).
void ReplaySetGameVersion(const char* version);
const char* ReplayGameVersion();

// The recorder. Begin as a board is dealt or a level's Start is pressed; each game frame is fed
// before the rules run it; the game ends with a result page (or a new game, or leaving).
// ReplayRecordEnable(false) (the default) records nothing: tools and tests never write replays.
void ReplayRecordEnable(bool on);
void ReplayRecordBegin();
// The game being recorded is the daily board of that date.
void ReplayRecordMarkDaily(const char* date);
// The player asked for a hint ('h') or an undo ('u') before the frame about to be recorded.
void ReplayRecordHelp(char what);
void ReplayRecordFrame(const BoardInput& input, uint32_t frameMs, bool onTop);
// The game ended with this score (a result page's, its time bonus in): the replay is written;
// its path, or "" when nothing was recorded or it could not be written.
std::string ReplayRecordEnd(int32_t score);
// After the frame's rules: ReplayRecordEnd with the game's score when a result page came up.
std::string ReplayRecordAfterFrame(bool resultShown);
// Ends a recording that has not ended (the game was left without a result): nothing is written.
void ReplayRecordAbandon();
bool ReplayRecording();
// The path of the last replay written ("" before any).
const std::string& ReplayLastWritten();
// The folder replays go to: replays/ in the player's data folder, or in the game folder when the
// saves are kept there; made when missing.
std::string ReplayFolder();

// Where a replay being played has come to.
struct ReplayCursor {
  const Replay* replay = nullptr;
  uint32_t frame = 0;    // frames played
  size_t time = 0;       // the run of frame times the next frame is in
  uint32_t inTime = 0;   // frames of that run played
  size_t nextMove = 0;
  size_t nextHelp = 0;
  size_t nextCovered = 0;  // the first covered range not yet over
  uint32_t clockMs = 0;  // the fill's clock of the last frame played
};
// A fresh game of the replay's kind dealt as it began (the level's start card passed); onTop is
// the game screen's on-top query while it plays. False with a message when a level file is
// missing.
bool ReplayDeal(const Replay& replay, GameOnTopQuery onTop, std::string* error);
// One recorded frame through RulesFrame; false (nothing run) when every frame has been played.
bool ReplayStepFrame(ReplayCursor* cursor);
bool ReplayCursorAtEnd(const ReplayCursor& cursor);
// The recorded clock advance of the next frame (0 at the end).
uint32_t ReplayCursorClockMs(const ReplayCursor& cursor);
// The next frame is the first of a move's hold.
bool ReplayCursorBeforeMove(const ReplayCursor& cursor);
// The next frame had a page over the board when it was recorded.
bool ReplayFrameCovered(const ReplayCursor& cursor);
// The game's score as its result page counts it: completed, a timed board earns its time bonus.
int32_t ReplayFinalScore(bool completed);

// Plays the replay through the rules engine from a fresh game of its kind; the score at its end.
// False with a message when the replay's board cannot be set up (a level file missing).
bool ReplayPlay(const Replay& replay, int32_t* score, std::string* error);
// Reads, parses and checks the rules' version; false after a message on stderr.
bool ReplayLoadFile(const char* path, Replay* replay);
// The check behind --replay FILE --headless --verify: prints one line and returns the exit code.
int ReplayVerifyFile(const char* path);
