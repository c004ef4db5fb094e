// The player's text files. Depends on: game/board.h (the game folder), platform/files.h,
// platform/user_files.h (where saves live), platform/log.h (why a file is left alone).
#include "game/player_files.h"

#include <string>
#include <vector>

#include "game/board.h"
#include "app/engine.h"

namespace {
// NOTE: far more than ten thousand lines of statistics or scores: not a file of ours.
const size_t kLargestFile = 1 << 20;

std::string GamePath(const char* name) {
  return std::string(GameDataFolder()) + "resources/" + name;
}
}  // namespace

bool PlayerFileLoad(PlayerFile* file) {
  file->text.Clear();
  file->writable = true;
  const std::string path = UserFileReadPath(GamePath(file->name).c_str(), USER_FILE_SAVE);
  std::vector<uint8_t> bytes;
  int error = 0;
  const FileReadResult result = FileReadRegular(path.c_str(), bytes, &error, kLargestFile);
  if (result == FILE_READ_MISSING) return true;
  if (result != FILE_READ_OK) {
    DebugLog("%s cannot be read (or is not ours): left alone, not written this run", path.c_str());
    file->writable = false;
    return false;
  }
  file->text.Parse(std::string(bytes.begin(), bytes.end()));
  return true;
}

bool PlayerFileSave(const PlayerFile& file) {
  if (!file.writable) return false;
  const std::string text = file.text.Text();
  return UserFileSave(GamePath(file.name).c_str(), text.data(), text.size(), USER_FILE_SAVE);
}
