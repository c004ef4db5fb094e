// The rules of play (placeholder surface; filled in next).
#include "game/rules.h"

#include "game/board.h"

const GameTypeFlags kGameTypes[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
namespace {
struct RulesModuleState {
  GameState game{};
  GameOnTopQuery onTop = nullptr;
};
RulesModuleState& State() {
  static RulesModuleState state;
  return state;
}
}  // namespace

GameState& GameGet() { return State().game; }
bool GameIsSmall() { return kGameTypes[State().game.type & 7].small != 0; }
bool GameIsTimed() { return kGameTypes[State().game.type & 7].timed != 0; }
bool GameHasTarget() { return kGameTypes[State().game.type & 7].target != 0; }
int GameCombination() { return static_cast<int>(State().game.type & 3); }
void StartGame(uint32_t type, bool) { State().game.type = type & 7; }
void ChooseDifficulty(int difficulty) { State().game.difficulty = difficulty; }
void ResetLevelState() { ResetBoard(GameIsSmall()); }
int32_t TargetEstimate() { return 0; }
int32_t TargetFromEstimate(int32_t, int32_t) { return 0; }
void ComputeTarget() {}
void RunRules(uint32_t) {}
int PossibleGroupAnalysis(GroupCandidate*) { return 0; }
void RecountAwards() {}
bool CompleteGroup() { return false; }
void EnterIdleBoard() {}
void GameSetOnTopQuery(GameOnTopQuery query) { State().onTop = query; }
bool GameScreenOnTop() { return State().onTop ? State().onTop() : true; }
bool GameStepFrame(uint32_t) { return true; }
bool GameBoardAtRest() { return true; }
void GameShowTimer(float) {}
void GameHudRemember() {}
