// The per-user settings file. Depends on: platform/first_run.h (the configuration folder),
// platform/files.h (whole-file read, atomic write), libc (strtol).
#include "platform/user_settings.h"

#include <cerrno>   // errno
#include <cstdlib>  // strtol
#include <vector>

#include "platform/files.h"
#include "platform/first_run.h"

namespace {
// NOTE: anything bigger is not a settings file; it is left alone rather than read into memory.
const size_t kLargestFile = 1 << 20;

struct SettingsLine {
  std::string text;   // the line as read (without its line end), or as last written
  std::string key;    // empty for comments and lines that are not key=value
  std::string value;
};
struct UserSettingsState {
  std::vector<SettingsLine> lines;
  // A file that is there but was not read (too long, no permission, no regular file): it is
  // never replaced by a file of this run's settings alone.
  bool kept = false;
};
UserSettingsState g_settings;

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

bool IsValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!IsKeyCharacter(c)) return false;
  }
  return true;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

SettingsLine ParseLine(const std::string& text) {
  SettingsLine line{text, std::string(), std::string()};
  std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') return line;
  size_t equals = trimmed.find('=');
  if (equals == std::string::npos) return line;
  std::string key = Trim(trimmed.substr(0, equals));
  if (!IsValidKey(key)) return line;
  line.key = key;
  line.value = Trim(trimmed.substr(equals + 1));
  return line;
}

SettingsLine* Find(const char* key) {
  for (SettingsLine& line : g_settings.lines) {
    if (!line.key.empty() && line.key == key) return &line;
  }
  return nullptr;
}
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
  std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    g_settings.lines.push_back(ParseLine(line));
    start = end + 1;
  }
  return true;
}

bool UserSettingsGet(const char* key, std::string* value) {
  const SettingsLine* line = key != nullptr ? Find(key) : nullptr;
  if (line == nullptr) return false;
  if (value != nullptr) *value = line->value;
  return true;
}

int UserSettingsGetInt(const char* key, int fallback, int low, int high) {
  std::string text;
  if (!UserSettingsGet(key, &text) || text.empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || value < low || value > high) return fallback;
  return static_cast<int>(value);
}

void UserSettingsSet(const char* key, const std::string& value) {
  if (key == nullptr || !IsValidKey(key)) return;
  // A value stays on its line.
  std::string clean = value;
  for (char& c : clean) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  clean = Trim(clean);
  SettingsLine* line = Find(key);
  if (line == nullptr) {
    g_settings.lines.push_back(SettingsLine());
    line = &g_settings.lines.back();
    line->key = key;
  }
  line->value = clean;
  line->text = line->key + "=" + clean;
}

void UserSettingsSetInt(const char* key, int value) { UserSettingsSet(key, std::to_string(value)); }

bool UserSettingsSave() {
  std::string path = UserSettingsPath();
  if (path.empty() || g_settings.kept || !ConfigFolderMake()) return false;
  std::string text;
  for (const SettingsLine& line : g_settings.lines) text += line.text + "\n";
  return FileWriteAtomic(path.c_str(), text.data(), text.size());
}
