// Depends on: i18n/language.h (the catalogs), platform/program_names.h (their domain).
#include "art_words.h"

#include <cstdio>
#include <cstring>

#include "i18n/language.h"
#include "platform/program_names.h"

namespace {
const ProgramNames kNames = {"tumbrix2", "Tumbrix 2", "TUMBRIX_DEBUG",
                             "Tumbrix 2 cannot save its files:"};
}  // namespace

bool ArtWordsLanguage(const char* localeFolder, const char* code) {
  // Set before I18nSetLanguage below, since finding a catalog takes both its domain and its
  // folder.
  ProgramNamesSet(kNames);
  I18nSetCatalogFolder(localeFolder);
  I18nLanguage language;
  // A successful lookup is not enough: the found language's own code must equal the argument
  // exactly, so near spellings are refused.
  if (!I18nLanguageFromCode(code, &language) || std::strcmp(I18nLanguageCode(language), code) != 0) {
    std::fprintf(stderr, "%s: not a language of the game\n", code);
    return false;
  }
  // English passes even when setting it fails, because the texts looked up are already English.
  if (!I18nSetLanguage(language) && language != I18N_ENGLISH) {
    std::fprintf(stderr, "%s: no usable catalog in %s\n", code, localeFolder);
    return false;
  }
  return true;
}

// Follows the language last set, so ArtWordsLanguage has to succeed first.
const char* ArtWord(const char* english) { return I18nTextUtf8(english); }
