// The level player: real game set-up (StartGame, ChooseDifficulty, LoadLevel), the level start
// and every move through the rules engine (game/rules_engine.h), frame by frame as the game plays.
// Depends on: game/ (board, match, gravity, rules, rules_engine, progress), app/screen.h.
#include "level_play.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>  // getpid

#include "app/screen.h"
#include "game/board.h"
#include "game/gravity.h"
#include "game/level_file.h"
#include "game/match.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/rules_engine.h"
#include "platform/clock.h"

struct PlaySnapshot {
  CBoard board;
  MatchState match;
  GameState game;
  FillSchedule fill;
  GameStateRecord record;
  uint32_t random;
  PlayStatus status;
};

void PlaySnapshotDeleter::operator()(PlaySnapshot* snapshot) const { delete snapshot; }

namespace {
struct PlayModuleState {
  PlayStatus status{};
  bool small = false;
  int level = 0;
  int lastMoveFrames = 0;
  uint32_t frameMs = kPlayFrameMs;
};
PlayModuleState& State() {
  static PlayModuleState state;
  return state;
}

// The level end clears the board; the score and what was left are taken just before. Only the
// first end counts: without a result screen on top the rules run on and end the level again, over
// the board the first end emptied.
void ObserveLevelEnd() {
  PlayStatus& status = State().status;
  if (status.ended) return;
  const CBoard& board = BoardGet();
  status.ended = true;
  status.score = GameGet().score;
  status.completed = GameGet().score >= GameGet().target;
  bool onlyStatic = true;
  for (int i = 0; i < board.columns; ++i) {
    for (int j = 0; j < board.rows; ++j) {
      int32_t kind = BoardCellAt(i, j).kind;
      if (kind != Empty && kind != StaticBlock) onlyStatic = false;
    }
  }
  status.allClear = status.completed && onlyStatic;
}

// Frames until the board rests or a result screen is pushed (a bound keeps a fault from hanging).
void RunToRest() {
  PlayModuleState& s = State();
  s.lastMoveFrames = 0;
  for (int n = 0; n < 20000 && ScreenCount() == 0; ++n) {
    bool atRest = RulesStep(BoardInput{}, State().frameMs);
    ++s.status.frames;
    ++s.lastMoveFrames;
    if (ScreenCount() > 0 || atRest) break;
  }
  s.status.target = GameGet().target;
  if (!s.status.ended) s.status.score = GameGet().score;
}
}  // namespace

bool PlayBegin(const char* gameFolder, int level, bool small, uint32_t frameMs) {
  PlayModuleState& s = State();
  s.status = PlayStatus{};
  s.frameMs = frameMs == 0 ? 1 : frameMs;
  s.small = small;
  s.level = level;
  ScreenDestroyAll();
  // A new player: nothing completed, no furthest level, no high scores (whatever a level played
  // before saved).
  ProgressLoadSettings(true);
  ProgressFirstRunDefaults(ProgressRecord());
  ProgressReadHighScores();
  ProgressHighScores() = HighScoreTables{};
  GameGet() = GameState{};
  GameGet().timer = 1.0f;
  GameGet().timerRate = 2.0f;
  GameGet().retries = 2;
  RulesReset();
  ClockUseVirtual(0);
  GameSetOnTopQuery([] { return ScreenCount() == 0; });
  GameSetLevelEndObserver(ObserveLevelEnd);
  // The level is played from a private copy of its file: a finished level saves progress and
  // high scores into the data folder, which must not be the game folder handed in.
  std::error_code failed;
  // NOTE: one folder for the whole process, removed when it ends.
  static struct OwnFolder {
    std::filesystem::path path;
    ~OwnFolder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  } s_own;
  if (s_own.path.empty()) {
    s_own.path = std::filesystem::temp_directory_path(failed) /
                 ("tumbrix_play_" + std::to_string(static_cast<long>(getpid())));
  }
  const std::filesystem::path& own = s_own.path;
  std::filesystem::create_directories(own / "resources", failed);
  const std::string file = LevelFileName(level, small);
  std::filesystem::copy_file(std::filesystem::path(gameFolder) / file, own / file,
                             std::filesystem::copy_options::overwrite_existing, failed);
  if (failed) return false;
  GameSetDataFolder(own.string().c_str());
  uint32_t type = kGameTypeTarget | (small ? kGameTypeSmall : 0);
  StartGame(type, false);
  ChooseDifficulty(level / 12);
  LoadLevel(level);
  if (BoardGet().fillCount != 0) return false;
  // The frame behind the level start card computes the target; the card's button starts the level.
  GameSetOnTopQuery([] { return false; });
  RulesStep(BoardInput{}, State().frameMs);
  ++s.status.frames;
  GameSetOnTopQuery([] { return ScreenCount() == 0; });
  RulesStartLevel();
  RunToRest();
  return true;
}

bool PlayMove(const LevelMove& move) {
  PlayModuleState& s = State();
  if (s.status.ended) return false;
  // The line is held a cell that way for a frame and let go on the next, as the board cursor's
  // keys make a move; the frames after it run in RunToRest.
  const int frames = RulesPlayMove(PlayMoveOf(move), s.frameMs);
  s.status.frames += frames;
  RunToRest();
  s.lastMoveFrames += frames;
  return true;
}

Move PlayMoveOf(const LevelMove& move) {
  Move engineMove;
  engineMove.axis = move.row ? MOVE_ROW : MOVE_COLUMN;
  engineMove.line = move.line;
  engineMove.direction = move.direction;
  return engineMove;
}

const PlayStatus& PlayGetStatus() { return State().status; }
int PlayLastMoveFrames() { return State().lastMoveFrames; }
uint32_t PlayFrameMs() { return State().frameMs; }

PlaySnapshotPtr PlaySave() {
  PlaySnapshotPtr snapshot(new PlaySnapshot);
  snapshot->board = BoardGet();
  snapshot->match = MatchGet();
  snapshot->game = GameGet();
  snapshot->fill = FillGet();
  snapshot->record = ProgressRecord();
  snapshot->random = GameRandState();
  snapshot->status = State().status;
  return snapshot;
}

void PlayRestore(const PlaySnapshot& snapshot) {
  if (ScreenCount() > 0) ScreenDestroyAll();
  BoardGet() = snapshot.board;
  MatchGet() = snapshot.match;
  GameGet() = snapshot.game;
  FillGet() = snapshot.fill;
  ProgressRecord() = snapshot.record;
  GameSrand(snapshot.random);
  State().status = snapshot.status;
}
