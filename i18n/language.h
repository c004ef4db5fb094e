// The player's language: which one (the saved choice, or the desktop's locale variables), and the
// texts a player reads in it, from gettext catalogs in the game folder
// (locale/<code>/LC_MESSAGES/<program>.mo, the domain named by platform/program_names.h) looked
// up through the C library's gettext.
//   I18nLanguageFromVariables  LANGUAGE, LC_ALL, LC_MESSAGES, LANG as gettext reads them
//   I18nLanguageFromEnvironment the same from the process environment
//   I18nSetLanguage            switches every later lookup to a language (English needs no catalog)
//   I18nText                   a text in the engine's 8-bit encoding (Windows-1252), for drawing
//   I18nTextUtf8               the same text in UTF-8, for the desktop (message boxes)
//   I18nUtf8ToEngine           the one conversion from UTF-8 to the engine's encoding
//   I18nCatalogValid           true for a whole, well-formed .mo file
// English is the source language: a text without a translation comes back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum I18nLanguage {
  I18N_ENGLISH = 0,
  I18N_GERMAN,
  I18N_FRENCH,
  I18N_SPANISH,
  I18N_ITALIAN,
  I18N_PORTUGUESE_BRAZIL,
  I18N_DUTCH,
  I18N_LANGUAGE_COUNT,
};

// "en", "de", "fr", "es", "it", "pt_BR", "nl" (the catalog folder's name).
const char* I18nLanguageCode(I18nLanguage language);
// The language's own name: "English", "Deutsch", "Français", "Español", "Italiano",
// "Português (Brasil)", "Nederlands" (engine encoding).
const char* I18nLanguageName(I18nLanguage language);
// A code or locale name ("de", "de_AT.UTF-8@euro", "fr_FR") to a language; false for others.
// Any Portuguese locale ("pt", "pt_PT") is taken as Brazilian Portuguese, the one we have.
bool I18nLanguageFromCode(const char* code, I18nLanguage* language);

// The language the desktop asks for. LANGUAGE is a colon-separated list of preferences (its first
// entry we have wins) and counts unless the locale (LC_ALL, else LC_MESSAGES, else LANG) is
// plainly "C" or "POSIX"; otherwise the locale names the language. Unknown or none: English.
// Any argument may be null (unset).
I18nLanguage I18nLanguageFromVariables(const char* language, const char* lcAll,
                                       const char* lcMessages, const char* lang);
I18nLanguage I18nLanguageFromEnvironment();

// The player's saved choice: "auto" (the desktop's language, also for a missing or unknown
// choice) or a language code. I18nNextChoice gives the choice after it in the options' cycle:
// auto, en, de, fr, es, it, pt_BR, nl, auto.
I18nLanguage I18nLanguageForChoice(const char* choice);
const char* I18nNextChoice(const char* choice);

// Where the catalogs are: "locale" (relative to the game folder, the working directory) unless
// a test points elsewhere. Takes effect at the next I18nSetLanguage.
void I18nSetCatalogFolder(const char* folder);
// Every later lookup gives texts in this language. False, and English from then on, when the
// language's catalog is missing or damaged (a damaged one is never handed to the C library).
bool I18nSetLanguage(I18nLanguage language);
I18nLanguage I18nCurrentLanguage();

// The text in the current language, in the engine's encoding; the English text itself when there
// is no translation. The result stays valid until the language changes (or is `english`).
const char* I18nText(const char* english);
// As I18nText, but in UTF-8 (the English source is taken as UTF-8 already).
const char* I18nTextUtf8(const char* english);
// I18nText with the first "%d" of the text replaced by the number. No other directive is read:
// a translation that lost its "%d" or gained another shows as it stands, and never misreads.
std::string I18nTextWithNumber(const char* english, long long number);

// UTF-8 to the engine's 8-bit text (Windows-1252: Latin-1 plus the typographic marks at
// 0x80..0x9F). A character the encoding lacks becomes its nearest plain form or '?'; bytes that
// are not UTF-8 are taken as already 8-bit.
std::string I18nUtf8ToEngine(const char* utf8);

// A .mo file whose header, tables and strings all lie within its bytes.
bool I18nCatalogValid(const uint8_t* data, size_t size);
