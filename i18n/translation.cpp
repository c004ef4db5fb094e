// The translation table: a text file of four-line entries read from its start on every lookup and
// appended to for every text it does not hold. Depends on: platform/files.h,
// platform/user_files.h (an installed game keeps the table in the player's folder).
#include "i18n/translation.h"

#include <cstdint>
#include <cstdio>   // snprintf
#include <cstring>  // strlen, strpbrk
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/user_files.h"

namespace {
// A table longer than this is neither read nor added to.
constexpr size_t kTranslationTableLimit = 4u << 20;
constexpr size_t kLineBuffer = 4095;   // a line holds at most 4094 characters
constexpr size_t kExtraBuffer = 1023;  // the extra line of a found entry: at most 1022

struct TranslationState {
  std::string tablePath = "resources/translation.txt";
  std::string layoutFolder = "resources";
  char key[8] = {};
  char line[kLineBuffer] = {};
  char extra[kExtraBuffer] = {};
};
TranslationState g_translation;

// The table's bytes as a text-mode read sees them, served a line at a time like fgets: a line
// longer than the buffer comes in pieces that count as further lines.
struct LineReader {
  std::vector<uint8_t> bytes;
  size_t pos = 0;

  bool Open(const char* path) {
    if (!FileReadAll(path, bytes, kTranslationTableLimit)) return false;
    // NOTE: a table saved by an editor may start with a UTF-8 byte-order mark; it is not part of
    // the first key.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) pos = 3;
    return true;
  }

  bool Read(char* buffer, size_t capacity) {
    if (pos >= bytes.size()) return false;
    size_t count = 0;
    while (count + 1 < capacity && pos < bytes.size()) {
      char c = static_cast<char>(bytes[pos++]);
      // NOTE: text mode: a CR before a LF belongs to the line end, so CRLF tables read the same.
      if (c == '\r' && pos < bytes.size() && bytes[pos] == '\n') continue;
      buffer[count++] = c;
      if (c == '\n') break;
    }
    buffer[count] = '\0';
    return true;
  }
};
// NOTE: a line feed inside a text would split its entry and put every later entry out of step,
// so such texts are neither looked up nor added: they stay as the layout stores them.
bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// The table to read: the player's own copy of an installed game's table when there is one.
std::string TablePath() {
  return UserFileReadPath(g_translation.tablePath.c_str(), USER_FILE_SAVE);
}
}  // namespace

void TrimLineEnd(char* line) {
  if (!line) return;
  size_t length = std::strlen(line);
  // NOTE: taken as signed, so a final byte 0x80 to 0xFF goes as well as the line feed.
  if (length > 0 && static_cast<signed char>(line[length - 1]) < 32) line[length - 1] = '\0';
}

const char* TranslationKey(const char* text) {
  if (!text || !*text) {
    g_translation.key[0] = '\0';
    return g_translation.key;
  }
  size_t length = std::strlen(text);
  uint16_t sum = 0;
  for (size_t i = 0; i < length; ++i) {
    sum = static_cast<uint16_t>(sum + static_cast<signed char>(text[i]));
  }
  std::snprintf(g_translation.key, sizeof g_translation.key, "%c%04x%c", text[0],
                static_cast<unsigned>(sum), text[length - 1]);
  return g_translation.key;
}

const char* TranslationLookup(const char* text, const char** extra) {
  if (!text || !*text || HasLineBreak(text)) return nullptr;
  LineReader reader;
  if (!reader.Open(TablePath().c_str())) return nullptr;
  const std::string key = TranslationKey(text);
  char* line = g_translation.line;
  while (reader.Read(line, kLineBuffer)) {
    TrimLineEnd(line);
    if (key == line) {
      // NOTE: an entry cut off by the end of the file answers nothing rather than stale text.
      if (!reader.Read(line, kLineBuffer) || !reader.Read(line, kLineBuffer)) return nullptr;
      TrimLineEnd(line);
      if (!reader.Read(g_translation.extra, kExtraBuffer)) return nullptr;
      TrimLineEnd(g_translation.extra);
      if (extra) *extra = g_translation.extra;
      // The "->" is not examined; a line shorter than it gives an empty replacement.
      size_t length = std::strlen(line);
      return line + (length < 2 ? length : 2);
    }
    for (int skip = 0; skip < 3; ++skip) {
      if (!reader.Read(line, kLineBuffer)) return nullptr;
    }
  }
  return nullptr;
}

void TranslationAdd(const char* text, const char* replacement, const char* extra) {
  if (!text || !*text || HasLineBreak(text) || HasLineBreak(replacement) || HasLineBreak(extra)) {
    return;
  }
  std::vector<uint8_t> bytes;
  int error = 0;
  // NOTE: a missing table starts empty; one that cannot be read whole (a folder by its name, no
  // permission, longer than the limit) is kept as it is, never replaced by the new entry alone.
  FileReadResult read =
      FileReadRegular(TablePath().c_str(), bytes, &error, kTranslationTableLimit);
  if (read != FILE_READ_OK && read != FILE_READ_MISSING) return;
  // NOTE: a table whose last line has no line feed would glue the new key onto it and put every
  // later entry out of step; the missing line end is added first.
  if (!bytes.empty() && bytes.back() != '\n') bytes.push_back('\n');
  std::string entry = std::string(TranslationKey(text)) + "\n" + text + "\n->" +
                      (replacement ? replacement : "") + "\n" + (extra ? extra : "") + "\n";
  bytes.insert(bytes.end(), entry.begin(), entry.end());
  // The whole table goes to a temporary file renamed into place: a failed write loses nothing.
  UserFileSave(g_translation.tablePath.c_str(), bytes.data(), bytes.size());
}

bool TranslationTableExists() {
  return FileIsReadable(TablePath().c_str());
}

const char* TranslationLayoutFolder() { return g_translation.layoutFolder.c_str(); }

void TranslationSetFiles(const char* tablePath, const char* layoutFolder) {
  g_translation.tablePath = tablePath ? tablePath : "resources/translation.txt";
  g_translation.layoutFolder = layoutFolder ? layoutFolder : "resources";
}
