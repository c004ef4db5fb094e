// The game's sounds by name. Depends on: audio/sound.h (SoundPlay).
#include "game/sounds.h"

#include "app/engine.h"

namespace {
struct SoundLogState {
  std::vector<std::string> log;
};
SoundLogState& State() {
  static SoundLogState state;
  return state;
}
constexpr size_t kSoundLogLimit = 256;  // the log keeps the newest names only
}  // namespace

void GameSound(const char* name) {
  SoundPlay(name);
  std::vector<std::string>& log = State().log;
  if (log.size() >= kSoundLogLimit) log.erase(log.begin());
  log.push_back(name);
}

const std::vector<std::string>& GameSoundLog() { return State().log; }
void GameSoundLogClear() { State().log.clear(); }
