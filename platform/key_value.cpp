// Plain key=value text. Depends on: libc (strtoll).
#include "platform/key_value.h"

#include <cerrno>   // errno
#include <cstdlib>  // strtoll
#include <utility>  // move

namespace {
// Keeps a text as a list of lines, each with its original wording and, where it parses, a key and
// value. Parse fills the list through ParseLine, the lookups go through Find, and Text joins the
// wording again, so a line changes only when Set rewrites it or Erase drops it. An empty key marks
// a line that is not key=value.
bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

KeyValueLine ParseLine(const std::string& text) {
  KeyValueLine line{text, std::string(), std::string()};
  std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') return line;
  // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
  size_t equals = trimmed.find('=');
  if (equals == std::string::npos) return line;
  std::string key = Trim(trimmed.substr(0, equals));
  if (!KeyValueIsKey(key)) return line;
  line.key = key;
  line.value = Trim(trimmed.substr(equals + 1));
  return line;
}
}  // namespace

bool KeyValueIsKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!IsKeyCharacter(c)) return false;
  }
  return true;
}

void KeyValueText::Parse(const std::string& text) {
  m_lines.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Text ends each line with "\n" alone, so a file read with "\r\n" is written back without the
    // "\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_lines.push_back(ParseLine(line));
    start = end + 1;
  }
}

const KeyValueLine* KeyValueText::Find(const char* key) const {
  if (key == nullptr) return nullptr;
  for (const KeyValueLine& line : m_lines) {
    // The empty test keeps a search for "" from matching comments.
    if (!line.key.empty() && line.key == key) return &line;
  }
  return nullptr;
}

bool KeyValueText::Get(const char* key, std::string* value) const {
  const KeyValueLine* line = Find(key);
  if (line == nullptr) return false;
  if (value != nullptr) *value = line->value;
  return true;
}

int64_t KeyValueText::GetInt(const char* key, int64_t fallback, int64_t low, int64_t high) const {
  std::string text;
  if (!Get(key, &text) || text.empty()) return fallback;
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  // The end test refuses trailing characters: "12x" gives the fallback, not 12.
  if (errno != 0 || end == nullptr || *end != '\0' || value < low || value > high) return fallback;
  return static_cast<int64_t>(value);
}

void KeyValueText::Set(const char* key, const std::string& value) {
  if (key == nullptr || !KeyValueIsKey(key)) return;
  // A value stays on its line.
  std::string clean = value;
  for (char& c : clean) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  clean = Trim(clean);
  // With duplicate keys only the first line changes, the same one that Get reads.
  KeyValueLine* line = const_cast<KeyValueLine*>(Find(key));
  if (line == nullptr) {
    m_lines.push_back(KeyValueLine());
    line = &m_lines.back();
    line->key = key;
  }
  line->value = clean;
  line->text = line->key + "=" + clean;
}

void KeyValueText::Erase(const char* key) {
  if (key == nullptr) return;
  std::vector<KeyValueLine> kept;
  for (KeyValueLine& line : m_lines) {
    // Keyless lines are kept explicitly, or erasing "" would remove the comments.
    if (line.key.empty() || line.key != key) kept.push_back(std::move(line));
  }
  m_lines.swap(kept);
}

std::string KeyValueText::Text() const {
  std::string text;
  for (const KeyValueLine& line : m_lines) text += line.text + "\n";
  return text;
}
