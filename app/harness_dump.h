// Sections of the harness's state snapshot (`dump`). Each module registers the top-level fields it
// fills. A fill function returns the JSON value of
// its field as text (an object, an array, a number, a string with its quotes, true or false).
// The snapshot keeps the documented field order whatever the order of registration.
#pragma once

#include <string>

typedef std::string (*DumpFill)();

// Registers (or replaces, for the same key) one top-level field of the snapshot.
void DumpRegisterSection(const char* key, DumpFill fill);
// The whole snapshot as one JSON object: documented fields in their order, then the others.
std::string DumpWriteAll();
// JSON string literal with quotes and escapes.
std::string DumpQuote(const std::string& text);
