// Sections of the state snapshot (the harness's `dump`). Each module registers the top-level
// fields it fills, from any layer; the engine's frame walks them to write the snapshot. A fill
// function returns the JSON value of its field as text (an object, an array, a number, a string
// with its quotes, true or false), or nothing to leave the field out.
//   DumpRegisterSection  adds or replaces one field
//   DumpSections         every field, in registration order
//   DumpQuote            a JSON string literal
#pragma once

#include <string>
#include <vector>

typedef std::string (*DumpFill)();

struct DumpSection {
  std::string key;
  DumpFill fill;
};

// Registers (or replaces, for the same key) one top-level field of the snapshot. Safe from a
// static initializer.
void DumpRegisterSection(const char* key, DumpFill fill);
const std::vector<DumpSection>& DumpSections();
// JSON string literal with quotes and escapes; bytes above 0x7F are Windows-1252 text.
std::string DumpQuote(const std::string& text);
