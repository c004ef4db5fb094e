// libFuzzer target: the statistics' and score tables' text read from any bytes: every line kept
// when the text is written again, every value that reads as a score entry written back the same,
// and a value set reads back.
#include <cstdint>
#include <string>

#include "game/score_tables.h"
#include "platform/key_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyValueText text;
  text.Parse(std::string(reinterpret_cast<const char*>(data), size));
  const size_t lines = text.Lines().size();
  for (const KeyValueLine& line : text.Lines()) {
    ScoreEntry entry;
    if (!ScoreEntryParse(line.value, &entry)) continue;
    ScoreEntry back;
    if (!ScoreEntryParse(ScoreEntryText(entry), &back)) __builtin_trap();
    if (back.score != entry.score || back.date != entry.date || back.hints != entry.hints ||
        back.undo != entry.undo) {
      __builtin_trap();
    }
    text.GetInt(line.key.c_str(), 0, 0, 1000000000000000LL);
  }
  text.Set("type.0.1", "23000 2027-01-05 hu");
  KeyValueText again;
  again.Parse(text.Text());
  std::string value;
  if (!again.Get("type.0.1", &value)) __builtin_trap();
  // The first line of the key counts: a set one is that line, or a new one at the end.
  if (again.Lines().size() < lines) __builtin_trap();
  text.Erase("type.0.1");
  if (text.Get("type.0.1", nullptr)) __builtin_trap();
  return 0;
}
