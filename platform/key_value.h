// Plain `key=value` text files, as the player's files beside the game's own keep them (settings,
// statistics, score tables): one `key=value` a line; blank lines and lines starting with # or ;
// are comments; keys are letters, digits, '_', '-' and '.'; the first line of a key counts.
// Lines that are not key=value (damage, a newer version's syntax) are kept as they were, so
// nothing of a file is lost when it is written again.
//   KeyValueText::Parse    the lines of a file's text (what was there before is forgotten)
//   KeyValueText::Get      the text of a key; GetInt: a whole number within [low, high], else the
//                          fallback
//   KeyValueText::Set      a key's value (added at the end when new; line ends become spaces)
//   KeyValueText::Erase    a key's lines go
//   KeyValueText::Text     the file's text again: comments, unknown keys and odd lines in place
//   KeyValueIsKey          whether a text can be a key
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeyValueLine {
  std::string text;   // the line as read (without its line end), or as last written
  std::string key;    // empty for comments and lines that are not key=value
  std::string value;
};

class KeyValueText {
 public:
  void Parse(const std::string& text);
  void Clear() { m_lines.clear(); }
  bool Get(const char* key, std::string* value) const;
  int64_t GetInt(const char* key, int64_t fallback, int64_t low, int64_t high) const;
  void Set(const char* key, const std::string& value);
  void SetInt(const char* key, int64_t value) { Set(key, std::to_string(value)); }
  void Erase(const char* key);  // every line of the key goes
  std::string Text() const;
  const std::vector<KeyValueLine>& Lines() const { return m_lines; }

 private:
  const KeyValueLine* Find(const char* key) const;
  std::vector<KeyValueLine> m_lines;
};

bool KeyValueIsKey(const std::string& key);
