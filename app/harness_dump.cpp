// The harness's state snapshot. Depends on: platform/dump.h (the sections).
#include "app/harness_dump.h"

#include <algorithm>  // stable_sort
#include <vector>

namespace {
// The snapshot's documented field order: a field registered late still takes its place here.
// Fields not in the table follow in registration order.
const char* const kFieldOrder[] = {
    "frame", "clock_ms", "frame_ms", "first_run", "renderer", "windowed", "screens", "game",
    "board", "buttons", "sounds", "music", "console", "progress", "cursor", "board_cursor",
    "focus", "volume", "seed", "tooltip", "target_progress", "hint",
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
  std::vector<DumpSection> ordered = DumpSections();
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
