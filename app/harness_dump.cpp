// Sections of the harness's state snapshot. Depends on: nothing but the standard library.
#include "app/harness_dump.h"

#include <algorithm>  // stable_sort
#include <cstdio>   // snprintf
#include <cstring>  // strcmp
#include <vector>

#include "graphics/font_freetype.h"  // PlatformFontCodePoint

namespace {
struct DumpSection {
  std::string key;
  DumpFill fill;
};
struct DumpState {
  std::vector<DumpSection> sections;
};
DumpState& State() {
  static DumpState state;
  return state;
}
}  // namespace

void DumpRegisterSection(const char* key, DumpFill fill) {
  for (DumpSection& section : State().sections) {
    if (section.key == key) {
      section.fill = fill;
      return;
    }
  }
  State().sections.push_back({key, fill});
}

namespace {
// The snapshot's documented field order: a field registered late still takes its place here.
// Fields not in the table follow in registration order.
const char* const kFieldOrder[] = {
    "frame", "clock_ms", "frame_ms", "first_run", "renderer", "windowed", "screens", "game",
    "board", "buttons", "sounds", "music", "console", "progress", "cursor", "board_cursor",
    "focus", "volume",
};

size_t FieldRank(const std::string& key) {
  const size_t count = sizeof kFieldOrder / sizeof kFieldOrder[0];
  for (size_t i = 0; i < count; ++i) {
    if (key == kFieldOrder[i]) return i;
  }
  return count;
}
}  // namespace

std::string DumpWriteAll() {
  std::vector<DumpSection> ordered = State().sections;
  std::stable_sort(ordered.begin(), ordered.end(), [](const DumpSection& a, const DumpSection& b) {
    return FieldRank(a.key) < FieldRank(b.key);
  });
  std::string out = "{";
  bool first = true;
  for (const DumpSection& section : ordered) {
    if (section.fill == nullptr) continue;
    std::string value = section.fill();
    if (value.empty()) continue;
    if (!first) out += ",\n ";
    first = false;
    out += DumpQuote(section.key) + ": " + value;
  }
  out += "}\n";
  return out;
}

std::string DumpQuote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x80) {
          // NOTE: screen text is single-byte (Windows-1252, which is Latin-1 but for the marks at
          // 0x80..0x9F); written as \uXXXX of its character so the file stays ASCII.
          const uint32_t code = PlatformFontCodePoint(c);
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", code ? code : c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}
