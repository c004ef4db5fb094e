// The per-user settings file. Depends on: platform/first_run.h (the configuration folder),
// platform/files.h (whole-file read, atomic write), platform/key_value.h (the lines).
#include "platform/user_settings.h"

#include <vector>

#include "platform/files.h"
#include "platform/first_run.h"
#include "platform/key_value.h"

namespace {
// NOTE: anything bigger is not a settings file; it is left alone rather than read into memory.
const size_t kLargestFile = 1 << 20;

struct UserSettingsState {
  KeyValueText lines;
  // A file that is there but was not read (too long, no permission, no regular file): it is
  // never replaced by a file of this run's settings alone.
  bool kept = false;
};
UserSettingsState g_settings;
}  // namespace

std::string UserSettingsPath() {
  std::string folder = ConfigFolderPath();
  return folder.empty() ? std::string() : folder + "/settings.ini";
}

void UserSettingsReset() { g_settings = UserSettingsState(); }

bool UserSettingsLoad() {
  UserSettingsReset();
  std::string path = UserSettingsPath();
  std::vector<uint8_t> bytes;
  if (path.empty()) return false;
  // NOTE: a longer file is refused by its size before any of it is read.
  int error = 0;
  FileReadResult read = FileReadRegular(path.c_str(), bytes, &error, kLargestFile);
  if (read != FILE_READ_OK) {
    g_settings.kept = read != FILE_READ_MISSING;
    return false;
  }
  g_settings.lines.Parse(std::string(bytes.begin(), bytes.end()));
  return true;
}

bool UserSettingsGet(const char* key, std::string* value) {
  return g_settings.lines.Get(key, value);
}

int UserSettingsGetInt(const char* key, int fallback, int low, int high) {
  return static_cast<int>(g_settings.lines.GetInt(key, fallback, low, high));
}

void UserSettingsSet(const char* key, const std::string& value) {
  g_settings.lines.Set(key, value);
}

void UserSettingsSetInt(const char* key, int value) { UserSettingsSet(key, std::to_string(value)); }

bool UserSettingsSave() {
  std::string path = UserSettingsPath();
  if (path.empty() || g_settings.kept || !ConfigFolderMake()) return false;
  const std::string text = g_settings.lines.Text();
  return FileWriteAtomic(path.c_str(), text.data(), text.size());
}
