// The translation table, resources/translation.txt: four lines per entry (key, source text,
// "->" and the replacement, the extra line), found by a short key made from the text. Layout
// loads (gui/layout.h) pass every tooltip through it and append the ones it does not hold yet.
//   TranslationKey     "%c%04x%c": first byte, 16-bit sum of the bytes as signed values, last byte
//   TranslationLookup  replacement of the first entry with the text's key, or none
//   TranslationAdd     appends one entry
//   TranslationTableExists, TranslationLayoutFolder  what the gathering pass of the layouts
//                      (LayoutGatherTranslations) asks
//   TrimLineEnd        drops one final byte below 32 (taken as signed): the line feed
#pragma once

// The key of the text in a module buffer that the next call overwrites.
const char* TranslationKey(const char* text);
// The replacement text, or none. When found and extra is given, *extra is the entry's extra
// line. Both point into module buffers that stay valid until the next lookup.
const char* TranslationLookup(const char* text, const char** extra);
void TranslationAdd(const char* text, const char* replacement, const char* extra);
// Whether the table file can be read (the player's copy for an installed game).
bool TranslationTableExists();
// The folder of the layouts whose tooltips make the table: "resources" unless a test says
// otherwise.
const char* TranslationLayoutFolder();
void TrimLineEnd(char* line);

// Where the table and the layouts are: "resources/translation.txt" and "resources" unless a test
// points them elsewhere.
void TranslationSetFiles(const char* tablePath, const char* layoutFolder);
